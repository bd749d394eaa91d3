#pragma once
// The scrambled form of the FTP password kept in the settings file
// ("Default Password" of section "Web Server").
//
// This only keeps the password from being read at a glance: the scramble is a
// XOR with a key phrase that anyone with the program can learn. It is not
// encryption, and a password worth protecting should not be stored at all.
//
// Stored form: the decimal codes of the scrambled bytes (UTF-8 of the
// password), joined by single commas. A value without a comma is taken as a
// plain password.
#include <QByteArray>
#include <QString>

// Plain password -> stored form, with the key phrase of the settings.
QString EncodePassword(const QString &plain);
// Stored value -> plain password, with the key phrase of the settings.
QString DecodePassword(const QString &stored);

// The key phrase: "Password Key" of section "Web Server", or the built-in
// phrase when that is empty. Stored values decode only with the phrase they
// were made with.
QString PasswordKeyPhrase();
extern const char *const DefaultPasswordKey;   // "velk ftp publishing"

// --- The rules themselves, on plain values ----------------------------------

// Each byte XORed with the key repeated from its first byte; applying it twice
// gives back the input. An empty key leaves the bytes as they are.
QByteArray ScrambleText(const QByteArray &bytes, const QByteArray &key);
// mode "ENC" (any letter case): plain text -> stored form; "DEC": stored form
// -> plain text, a value without "," coming back unchanged; any other mode
// decodes without that plain-text rule.
QString EncodeText(const QString &text, const QString &mode, const QString &key);
