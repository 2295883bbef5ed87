// The pravex executable: answers --help and --version, resolves the home
// folder, creates the process-wide objects in their order and shows the main
// window.
#include <QDir>
#include <QFont>
#include <QIcon>
#include <QMessageBox>
#include <cstdio>

#include "app/ScriptedLogin.h"
#include "app/ShutdownRoutine.h"
#include "app/nexImpl.h"
#include "app/ui/Application.h"
#include "app/ui/LoginWiring.h"
#include "app/ui/ScriptedLoginDriver.h"
#include "app/ui/TerminationSignals.h"
#include "app/ui/ToolkitUnscrambler.h"
#include "app/ui/ufrmMain.h"
#include "base/BuildInfo.h"
#include "base/Home.h"
#include "base/InfoOption.h"
#include "base/ProgramLayout.h"
#include "config/LoadIniFile_Impl.h"
#include "data/BasicInfoImpl.h"
#include "data/toolkit/ToolKit.h"
#include "i18n/LanguageSetting.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"

namespace {

using namespace pravex;

// Printed for --help before any Qt object exists, so it needs no display.
constexpr const char* kUsage =
    "Usage: pravex [--home DIR]\n"
    "Trading terminal for Chinese futures and options.\n"
    "\n"
    "Options:\n"
    "  --home DIR   keep every file the program writes below DIR\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "Environment:\n"
    "  PRAVEX_HOME             the home folder when --home is not given\n"
    "  PRAVEX_TEST_LOGIN_FILE  automated tests only: log in unattended with the\n"
    "                          account= and password= lines of this owner-only file\n"
    "\n"
    "Without --home or PRAVEX_HOME the home is the executable's folder when it is\n"
    "writable, otherwise (and always for an installed program) ~/.local/share/pravex.\n"
    "See pravex(1).\n";

// The folders the program needs below its home; the error names the folder.
bool makeFolder(const QString& path) {
    // mkpath succeeds for a folder that already exists, so only a failed creation shows the error
    // box.
    if (QDir().mkpath(path)) return true;
    QMessageBox::critical(nullptr, QStringLiteral("错误信息"), QDir::toNativeSeparators(path));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Handled before app::Application is constructed, so --help and --version print and exit
    // without starting the GUI.
    switch (findInfoOption(argc, argv)) {
    case InfoOption::Help:
        std::fputs(kUsage, stdout);
        return 0;
    case InfoOption::Version:
        std::printf("pravex %s\n", build::kVersion);
        return 0;
    case InfoOption::None:
        break;
    }
    app::Application application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pravex"));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(build::kVersion));
    // The desktop entry and the theme icon of an installed program.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.pravex.Pravex"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("pravex")));
    // Without this, closing the main window would end the event loop before the shutdown steps
    // ran.
    QApplication::setQuitOnLastWindowClosed(false);  // only the shutdown routine ends the program

    QString scriptRefused;
    const std::optional<app::ScriptedLogin> script = app::ScriptedLogin::fromEnvironment(&scriptRefused);
    // A refused test-login file ends the program with exit code 2 before the home is set up or any
    // window shows.
    if (!scriptRefused.isEmpty()) {
        std::fprintf(stderr, "pravex: %s\n", scriptRefused.toUtf8().constData());
        return 2;
    }

    // mid(1) drops the program name; Home::resolve picks the home from --home, PRAVEX_HOME or the
    // executable's folder as kUsage describes.
    const QString home = Home::resolve(QCoreApplication::arguments().mid(1), QCoreApplication::applicationDirPath());
    Home::set(home);

    QFont font(QStringLiteral("SimSun"));
    // Fallback families for systems without SimSun, so Chinese text still renders at the fixed
    // 12-pixel size.
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(12);
    QApplication::setFont(font);

    // The program stops with exit code 1 when either folder cannot be created; the first failure
    // stops the second attempt.
    if (!makeFolder(Home::path(QStringLiteral("Log"))) || !makeFolder(Home::path(QStringLiteral("res")))) return 1;

    // Language first: the configured caption is reduced to it.
    logsys::guarded("TfrmMain", "LoadLanguageSetting",
                    [&] { i18n::initTranslation(home, i18n::defaultLocalesDir()); });

    ConfigOptions options;
    options.programDir = home;
    // The configuration files live in the home; a new home gets its starting copies from the
    // shipped res folder.
    options.templateDir = ProgramLayout::current().resDir();  // Client.ini, UserInfo.ini for a new home
    options.logException = [](const QString& cls, const QString& method, const QString& what) {
        logsys::logException(std::runtime_error(what.toStdString()), cls.toUtf8().constData(),
                             method.toUtf8().constData());
    };
    options.logLine = [](const QString& text, int level) { logsys::logLine(text.toUtf8().constData(), level); };
    options.selectCaption = [](const QString& text) { return SelectCaptionByLanguage(text); };
    options.translate = [](const QString& text) { return GetTransInfo(text); };
    options.unscramble = [](const QString& text) { return TToolKit::UnscrambleText(text); };
    TLoadIniFile_Impl config(options);
    // Loaded before the nex object and the main window, which take their debug, log and condition
    // settings from it.
    config.LoadIniFile();

    app::NexOptions nexOptions;
    nexOptions.homeDir = home;
    nexOptions.Debug = config.Debug;
    nexOptions.LogLevel = config.LogLevel;
    nexOptions.ConditionAdress = config.ConditionAdress;
    app::TnexImpl nex(nexOptions);
    nex.WriteLog(QStringLiteral("程序启动"), 1);
    nex.ReadCommKey();

    app::ShutdownRoutine shutdown(app::MakeQtProcessControl());
    app::ToolkitUnscrambler unscrambler;
    app::MainFormDeps deps;
    deps.config = &config;
    deps.nex = &nex;
    deps.shutdown = &shutdown;
    deps.homeDir = home;
    deps.version = QStringLiteral("%1.%2.%3.%4")
                       .arg(build::kVersionMajor)
                       .arg(build::kVersionMinor)
                       .arg(build::kVersionPatch)
                       .arg(build::kVersionTweak);
    deps.unscrambler = &unscrambler;

    data::TBasicInfo_Impl store;
    // The main window is constructed after the configuration, the nex object and the shutdown
    // routine that deps points to.
    app::TfrmMain frmMain(deps);
    // The login window on first show, then the after-login chain.
    app::LoginWiring login(frmMain, config, store, home);
    login.Shutdown = &shutdown;  // the login window's language switch restarts through it
    // UnloadPlugins is registered with the shutdown routine, so plugins are unloaded as one of its
    // steps.
    shutdown.AddStep(app::ShutdownStep::UnloadPlugins, QStringLiteral("UnloadPlugins"), [&] { login.UnloadPlugins(); });
    // Only when the test environment supplied a login file.
    if (script) app::DriveScriptedLogin(login, *script);
    // A termination signal asks the shutdown routine for an orderly end rather than quitting the
    // event loop.
    app::TerminationSignals terminationSignals([&](int) { shutdown.RequestShutdown(app::ShutdownReason::Terminated, false); });
    frmMain.show();
    // Returns only once the shutdown routine ends the event loop.
    const int code = QApplication::exec();
    return code;
}
