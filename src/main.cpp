// The olvane program: a transceiver control panel.

#include <sys/socket.h>
#include <unistd.h>
#include <QApplication>
#include <QDialog>
#include <QProcessEnvironment>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <memory>

#include "app/Application.h"
#include "app/widgets/DialogWindows.h"
#include "app/widgets/MessageBoxPrompt.h"
#include "app/widgets/WidgetShell.h"
#include "app/widgets/WindowScript.h"
#include "base/CommandLine.h"
#include "base/LogCategories.h"
#include "base/ScriptedPrompt.h"
#include "base/widgets/ProgramIcon.h"
#include "panel/Panel.h"

namespace {

int gSignalPipe[2] = {-1, -1};

void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] auto n = ::write(gSignalPipe[1], &c, 1);
}

// The questions and dialogs open while the panel is opening (the first start's audio question)
// end, so that the opening can end and the program with it.
void closeQuestions() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog && dialog->isVisible() && dialog->isModal()) dialog->reject();
    }
}

// SIGTERM, SIGINT, SIGHUP (the terminal closed) and SIGQUIT end the program the same orderly way
// as its Exit button, on the window thread: the radio is unkeyed and every setting saved. Crash
// signals keep their default action; the PTT guard unkeys the radio after those.
//
// The handlers go in first thing, so a signal in the first moments of the start is not met by
// its default action: it waits in the pipe until the window thread can act on it.
void catchTerminationSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalPipe) != 0) return;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaction(signal, &action, nullptr);
}

void actOnTerminationSignals(olvane::COlvaneApp& app) {
    if (gSignalPipe[0] < 0) return;
    auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [&app] {
        char c;
        [[maybe_unused]] auto n = ::read(gSignalPipe[0], &c, 1);
        app.RequestQuit();
        olvane::Panel* panel = app.GetPanel();
        if (panel && panel->Running())
            panel->Exit();
        else if (!panel)
            QApplication::exit(0);  // ends the dialog shown before the panel
        else
            closeQuestions();
        // A panel still opening closes the same way as soon as it runs.
    });
}

// --version and --help are answered on standard output before any window, display or folder
// is opened. True when one was.
bool answerInformation(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const QString text = olvane::CommandLine::Parse(arguments).InformationText();
    if (text.isEmpty()) return false;
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return true;
}

// For runs driven by scripts and tests: OLVANE_PROMPT_ANSWERS="6,7,1" answers the questions in
// order (message-box answer codes), every question is logged (olvane.script), and an
// unscripted one takes its default button.
std::unique_ptr<olvane::Prompt> makePrompt(const QProcessEnvironment& env) {
    if (!env.contains(QStringLiteral("OLVANE_PROMPT_ANSWERS")))
        return std::make_unique<olvane::MessageBoxPrompt>();
    auto prompt = std::make_unique<olvane::ScriptedPrompt>();
    prompt->SetEcho(true);
    for (const QString& answer :
         env.value(QStringLiteral("OLVANE_PROMPT_ANSWERS")).split(',', Qt::SkipEmptyParts))
        prompt->Answer(answer.trimmed().toInt());
    return prompt;
}

// For runs driven by scripts and tests: OLVANE_WINDOW_SCRIPT drives the windows (see
// WindowScript). It is taken out of the environment so a restarted successor runs unscripted.
void startWindowScript() {
    const QString script = qEnvironmentVariable("OLVANE_WINDOW_SCRIPT");
    qunsetenv("OLVANE_WINDOW_SCRIPT");
    if (!script.isEmpty()) new olvane::WindowScript(script, qApp);
}

}  // namespace

int main(int argc, char* argv[]) {
    catchTerminationSignals();
    if (answerInformation(argc, argv)) return 0;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("olvane"));
    QApplication::setQuitOnLastWindowClosed(false);
    olvane::ApplyProgramIcon();
    // A scripted run shows its questions and window steps (olvane.script).
    if (qEnvironmentVariableIsSet("OLVANE_PROMPT_ANSWERS") ||
        qEnvironmentVariableIsSet("OLVANE_WINDOW_SCRIPT"))
        QLoggingCategory::setFilterRules(QString::fromLatin1(olvane::kScriptLogRule));
    startWindowScript();
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    auto prompt = makePrompt(env);
    olvane::COlvaneApp app(QApplication::arguments(), env, QApplication::applicationFilePath(),
                           *prompt);
    actOnTerminationSignals(app);
    olvane::RegisterDialogWindows(app);
    olvane::WidgetShell shell(app);
    return app.InitInstance(shell);
}
