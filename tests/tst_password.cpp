// The stored form of the FTP password: scramble, encode, decode, key phrase.
#include "publish/password.h"
#include "shell/settings.h"
#include "support/testenv.h"

#include <QtTest>

namespace {
const QString kKey = QString::fromLatin1(DefaultPasswordKey);

QString enc(const QString &text) { return EncodeText(text, QStringLiteral("ENC"), kKey); }
QString dec(const QString &text) { return EncodeText(text, QStringLiteral("DEC"), kKey); }

// Every code 0..255 as one character each.
QString allLatin1()
{
    QString s;
    for (int c = 0; c < 256; ++c)
        s += QChar(c);
    return s;
}
} // namespace

class TestPassword : public QObject {
    Q_OBJECT
private slots:
    void keyPhrase()
    {
        // Three words, single blanks, 19 characters.
        QCOMPARE(kKey.size(), 19);
        QCOMPARE(kKey.split(QLatin1Char(' ')).size(), 3);
        QVERIFY(!kKey.contains(QStringLiteral("  ")));
    }

    void scrambleTwiceIsIdentity()
    {
        QByteArray all;
        for (int c = 0; c < 256; ++c)
            all.append(char(c));
        const QByteArray key = kKey.toLatin1();
        QCOMPARE(ScrambleText(all, key).size(), all.size());
        QVERIFY(ScrambleText(all, key) != all);
        QCOMPARE(ScrambleText(ScrambleText(all, key), key), all);
        QCOMPARE(ScrambleText(QByteArray(), key), QByteArray());
    }

    void knownEncodings_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("stored");
        QTest::newRow("two letters") << "ab" << "23,7";
        // 'e' meets 'e' of the key: a code 0 in the stored form.
        QTest::newRow("code 0") << "secret" << "5,0,15,25,69,18";
        // Position 20 uses the key's first character again (55 as at position 1).
        QTest::newRow("key repeats at 20") << QString(21, QLatin1Char('A'))
            << "55,36,45,42,97,39,53,49,97,49,52,35,45,40,50,41,40,47,38,55,36";
        QTest::newRow("comma in the password") << "pass,word" << "6,4,31,24,12,17,27,2,68";
        QTest::newRow("empty") << "" << "";
    }
    void knownEncodings()
    {
        QFETCH(QString, plain);
        QFETCH(QString, stored);
        QCOMPARE(enc(plain), stored);
        QCOMPARE(dec(stored), plain);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::newRow("every byte code") << allLatin1();
        QTest::newRow("word") << "Tr0ub4dor&3";
        QTest::newRow("blanks") << "  two  blanks  ";
        QTest::newRow("one character") << "x";
        QTest::newRow("one character, code 0") << QString(QChar(0));
        QTest::newRow("long") << QString(200, QLatin1Char('z'));
        QTest::newRow("beyond Latin-1") << QString::fromUtf8("пароль€✓");
        QTest::newRow("digits only") << "1234";
    }
    void roundTrip()
    {
        QFETCH(QString, plain);
        const QString stored = enc(plain);
        QVERIFY(stored.contains(QLatin1Char(',')));  // never read back as a plain password
        QCOMPARE(dec(stored), plain);
    }

    void storedFormShape()
    {
        // n numbers, n - 1 commas, no blanks, signs or leading zeros.
        const QString stored = enc(QStringLiteral("abcdefghij"));
        const QStringList fields = stored.split(QLatin1Char(','));
        QCOMPARE(fields.size(), 10);
        for (const QString &f : fields) {
            QVERIFY(!f.isEmpty());
            QVERIFY(f == QLatin1String("0") || !f.startsWith(QLatin1Char('0')));
            bool ok = false;
            const int v = f.toInt(&ok);
            QVERIFY(ok && v >= 0 && v <= 255);
            QCOMPARE(QString::number(v), f);
        }
    }

    void decodeRules_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("plain");
        QTest::newRow("no comma: plain password") << "hunter2" << "hunter2";
        QTest::newRow("empty value") << "" << "";
        QTest::newRow("a lone number stays plain") << "23" << "23";
        // Fields read the lenient way: blanks ignored, trailing junk dropped.
        QTest::newRow("blanks in fields") << " 2 3 , 7 " << "ab";
        QTest::newRow("junk after digits") << "23x,7;" << "ab";
        QTest::newRow("rounded to nearest") << "22.6,7.4" << "ab";
        // A field above 255 is dropped: the password comes out shorter.
        QTest::newRow("field above 255 dropped") << "23,300,7" << "ab";
        QTest::newRow("negative field dropped") << "23,-1,7" << "ab";
        // An empty field is code 0, which the scramble turns into the key's character.
        QTest::newRow("empty field is code 0") << "23,,7" << QStringLiteral("a") + QChar(0x65) + QChar(7 ^ 0x6c);
        // Our encoding of a one-character password.
        QTest::newRow("one character with filler") << "14,256" << "x";
    }
    void decodeRules()
    {
        QFETCH(QString, stored);
        QFETCH(QString, plain);
        QCOMPARE(dec(stored), plain);
    }

    void modes()
    {
        QCOMPARE(EncodeText(QStringLiteral("ab"), QStringLiteral("enc"), kKey), QStringLiteral("23,7"));
        QCOMPARE(EncodeText(QStringLiteral("23,7"), QStringLiteral("Dec"), kKey), QStringLiteral("ab"));
        // Any other mode decodes even a value without a comma.
        QCOMPARE(EncodeText(QStringLiteral("23"), QStringLiteral("x"), kKey), QStringLiteral("a"));
        QCOMPARE(EncodeText(QStringLiteral("23"), QStringLiteral("DEC"), kKey), QStringLiteral("23"));
    }

    void keyFromSettings()
    {
        ProgramDirFixture dir;
        QCOMPARE(PasswordKeyPhrase(), kKey);
        const QString stored = EncodePassword(QStringLiteral("secret"));
        QCOMPARE(stored, QStringLiteral("5,0,15,25,69,18"));
        QCOMPARE(DecodePassword(stored), QStringLiteral("secret"));

        // A key phrase of the settings file replaces the built-in one.
        WriteIniString(QStringLiteral("Web Server"), QStringLiteral("Password Key"), QStringLiteral("other key phrase"));
        QCOMPARE(PasswordKeyPhrase(), QStringLiteral("other key phrase"));
        QVERIFY(DecodePassword(stored) != QStringLiteral("secret"));
        QCOMPARE(DecodePassword(EncodePassword(QStringLiteral("secret"))), QStringLiteral("secret"));
        QCOMPARE(DecodePassword(QStringLiteral("plain")), QStringLiteral("plain"));
    }
};

QTEST_GUILESS_MAIN(TestPassword)
#include "tst_password.moc"
