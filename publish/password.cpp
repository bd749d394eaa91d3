#include "publish/password.h"

QString EncodePassword(const QString &plain) { return plain; }
QString DecodePassword(const QString &stored) { return stored; }
