#pragma once
// The DDE client end of a conversation with a browser. This platform has no
// DDE: the built-in client never opens a link, so a preview starts the
// browser as a program. Tests install a double to cover the other outcomes.
#include <QString>
#include <optional>

class DdeClient {
public:
    virtual ~DdeClient() = default;
    // Opens a manual link (link mode 2). topic is "server|topic", item the
    // data asked for. False when no server answers.
    virtual bool OpenLink(const QString &topic, const QString &item) = 0;
    // Asks the server for the item once: its data, or nothing on failure.
    virtual std::optional<QString> RequestLink() = 0;
    // Ends the link (link mode 0).
    virtual void CloseLink() = 0;
};

// The client in use.
DdeClient &Dde();
// Tests: installs a client (not owned); nullptr restores the built-in one.
void SetDdeClient(DdeClient *client);
