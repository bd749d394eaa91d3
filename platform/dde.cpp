/*
 * Hands out the installed client or, while none is set, a built-in one that refuses links, so
 * callers get a usable reference.
 */
#include "platform/dde.h"

namespace {

class NoDde : public DdeClient {
public:
    bool OpenLink(const QString &, const QString &) override { return false; }
    std::optional<QString> RequestLink() override { return std::nullopt; }
    void CloseLink() override {}
};

NoDde builtIn;
DdeClient *installed = nullptr;

} // namespace

DdeClient &Dde() { return installed ? *installed : builtIn; }

void SetDdeClient(DdeClient *client) { installed = client; }
