// What start-up checks of the session before Qt starts: whether there is a
// display (or a platform the user named), and which existing folder Qt's
// runtime-folder look-up is lent when the session names none.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

#include "ui/platform/session.h"

namespace {

// Sets or unsets environment variables for one test, restoring them after.
class ScopedEnv {
public:
    // The first change to a name records its earlier state, so the destructor restores what was
    // there before this object touched it, not the last value set.
    void set(const char *name, const QByteArray &value)
    {
        remember(name);
        qputenv(name, value);
    }
    void unset(const char *name)
    {
        remember(name);
        qunsetenv(name);
    }
    // Each saved name is put back as it was: a null value marks one that was not set before and is
    // unset again; any other value is written back.
    ~ScopedEnv()
    {
        for (const auto &[name, value] : saved_)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }

private:
    // Only the first call for a name saves anything, so a set after an unset (or the reverse)
    // still restores the original. Names are compared by content with qstrcmp, not by pointer.
    void remember(const char *name)
    {
        for (const auto &entry : saved_)
            if (qstrcmp(entry.first, name) == 0)
                return;
        saved_.emplace_back(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
    }
    // Names are kept as raw pointers, not copies, so they must outlive this object; the string
    // literals passed here do.
    std::vector<std::pair<const char *, QByteArray>> saved_;
};

}  // namespace

class TestSession : public QObject {
    Q_OBJECT
private slots:
    void displayGiven_data();
    void displayGiven();
    void privateFolder_data();
    void privateFolder();
    void runtimeFolderIsLentOnlyWhenNoneIsGiven();
};

// An empty value makes displayGiven set the variable to empty, which must count as unset. The last
// two rows show that a lone "-platform" needs a following name, and that "-platformtheme" is not
// read as "-platform".
void TestSession::displayGiven_data()
{
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<bool>("given");

    // Empty stands for unset.
    QTest::newRow("nothing") << QByteArray() << QByteArray() << QByteArray() << QByteArrayList{} << false;
    QTest::newRow("DISPLAY") << QByteArray(":0") << QByteArray() << QByteArray() << QByteArrayList{} << true;
    QTest::newRow("WAYLAND_DISPLAY") << QByteArray() << QByteArray("wayland-0") << QByteArray() << QByteArrayList{}
                                     << true;
    QTest::newRow("QT_QPA_PLATFORM") << QByteArray() << QByteArray() << QByteArray("offscreen") << QByteArrayList{}
                                     << true;
    QTest::newRow("-platform NAME") << QByteArray() << QByteArray() << QByteArray()
                                    << QByteArrayList{"-platform", "offscreen"} << true;
    QTest::newRow("--platform NAME") << QByteArray() << QByteArray() << QByteArray()
                                     << QByteArrayList{"--platform", "vnc"} << true;
    QTest::newRow("-platform without a name")
        << QByteArray() << QByteArray() << QByteArray() << QByteArrayList{"-platform"} << false;
    QTest::newRow("other arguments") << QByteArray() << QByteArray() << QByteArray()
                                     << QByteArrayList{"-style", "fusion", "-platformtheme", "gtk3"} << false;
}

void TestSession::displayGiven()
{
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, platform);
    QFETCH(QByteArrayList, arguments);
    QFETCH(bool, given);

    ScopedEnv env;
    // Set but empty counts as unset, as it does for Qt.
    env.set("DISPLAY", display);
    env.set("WAYLAND_DISPLAY", waylandDisplay);
    env.set("QT_QPA_PLATFORM", platform);
    // The first element stands for the program name; the pointers refer to the QByteArrays in
    // arguments, which live until the call returns.
    std::vector<const char *> argv{"yanchuan-toolbox"};
    for (const QByteArray &arg : arguments)
        argv.push_back(arg.constData());
    // The trailing null matches a real main's argv, and size() - 1 leaves it out of the count,
    // e.g. {"name", "-platform", "vnc", null} gives argc 3.
    argv.push_back(nullptr);
    QCOMPARE(ui::displayGiven(static_cast<int>(argv.size()) - 1, argv.data()), given);
}

// Each entry names something privateFolder creates in a fresh temporary folder. Only a real folder
// of mode 0700 is private: a link to that same folder, a 0700 file, a 0500 folder, a missing entry
// and an empty path are not.
void TestSession::privateFolder_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("isPrivate");

    QTest::newRow("folder 0700") << "private" << true;
    QTest::newRow("folder 0750") << "group" << false;
    QTest::newRow("folder 0755") << "open" << false;
    QTest::newRow("folder 0500") << "readonly" << false;
    QTest::newRow("link to a folder 0700") << "link" << false;
    QTest::newRow("file 0700") << "file" << false;
    QTest::newRow("missing") << "missing" << false;
    QTest::newRow("empty path") << "" << false;
}

void TestSession::privateFolder()
{
    QFETCH(QString, entry);
    QFETCH(bool, isPrivate);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto path = [&dir](const char *name) { return QFile::encodeName(dir.filePath(QString::fromLatin1(name))); };
    // Each folder is made 0700 and then set with chmod, because mkdir's mode is reduced by the
    // umask while chmod applies the mode exactly.
    for (const auto &[name, mode] : {std::pair{"private", 0700}, {"group", 0750}, {"open", 0755}, {"readonly", 0500}}) {
        QVERIFY(::mkdir(path(name).constData(), 0700) == 0);
        QVERIFY(::chmod(path(name).constData(), static_cast<mode_t>(mode)) == 0);
    }
    // The link points at the private folder, so its row shows that a link is refused even when its
    // target would pass.
    QVERIFY(::symlink(path("private").constData(), path("link").constData()) == 0);
    QFile file(dir.filePath(u"file"_qs));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file gets owner read, write and execute, the same bits as "private", so only the kind of
    // entry differs.
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
                                | QFile::WriteUser | QFile::ExeUser));

    // An empty entry passes a null QByteArray instead of the temporary folder's own path.
    QCOMPARE(ui::isPrivateFolder(entry.isEmpty() ? QByteArray() : QFile::encodeName(dir.filePath(entry))), isPrivate);
    ::chmod(path("readonly").constData(), 0700);  // so that it can be removed
}

void TestSession::runtimeFolderIsLentOnlyWhenNoneIsGiven()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QByteArray homePath = QFile::encodeName(home.path());
    // The per-user folder for the effective uid, e.g. "/run/user/1000" for uid 1000; which folder
    // is expected to be lent depends on whether it exists here and is private.
    const QByteArray systemFolder = "/run/user/" + QByteArray::number(::geteuid());
    ScopedEnv env;
    env.set("HOME", homePath);

    // A runtime folder given is left alone.
    env.set("XDG_RUNTIME_DIR", "/somewhere/given");
    // A runtime folder that is already named makes the call return false and leaves the variable
    // as it was.
    QVERIFY(!ui::lendRuntimeFolder());
    QCOMPARE(qgetenv("XDG_RUNTIME_DIR"), QByteArray("/somewhere/given"));

    // None given: the system's folder for this user, else a private home.
    QVERIFY(::chmod(homePath.constData(), 0700) == 0);
    env.unset("XDG_RUNTIME_DIR");
    // HOME was made 0700 first, so the home folder qualifies as the fallback when the per-user
    // folder does not.
    QVERIFY(ui::lendRuntimeFolder());
    QCOMPARE(qgetenv("XDG_RUNTIME_DIR"), ui::isPrivateFolder(systemFolder) ? systemFolder : homePath);

    // A home that others may enter is not lent.
    if (ui::isPrivateFolder(systemFolder))
        QSKIP("this machine keeps a runtime folder for the user, which is lent first");
    // With no private per-user folder and a home of 0755, nothing qualifies: the call returns
    // false and the variable stays unset.
    QVERIFY(::chmod(homePath.constData(), 0755) == 0);
    env.unset("XDG_RUNTIME_DIR");
    QVERIFY(!ui::lendRuntimeFolder());
    QVERIFY(!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"));
}

// No application object is created, since these checks run before Qt starts.
QTEST_APPLESS_MAIN(TestSession)
#include "test_session.moc"
