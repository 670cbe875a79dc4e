#include "PttGuard.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QFileInfo>
#include <QThread>
#include <vector>

extern char** environ;

namespace olvane {

PttGuard::PttGuard(QString program, QObject* parent)
    : QObject(parent), program_(std::move(program)) {}

PttGuard::~PttGuard() {
    // Whoever owns the guard decides between Stop and HandOver; a guard still running here is
    // told the last state and left to act on it.
    if (keyed_)
        HandOver();
    else
        Stop();
}

QStringList PttGuard::Arguments(int model, const QList<ConfValue>& conf) {
    QStringList arguments{QString::number(model)};
    for (const ConfValue& v : conf)
        arguments << QString::fromLocal8Bit(v.name) + QLatin1Char('=') +
                         QString::fromLocal8Bit(v.value);
    return arguments;
}

void PttGuard::Start(int model, const QList<ConfValue>& conf) {
    Stop();
    if (!QFileInfo(program_).isExecutable()) return;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
    std::vector<QByteArray> texts{program_.toLocal8Bit()};
    for (const QString& a : Arguments(model, conf)) texts.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& t : texts) argv.push_back(t.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    // Nothing else of the program's: a descriptor it holds (the radio's port, a listening
    // socket) would stay held by the guard after the program has ended.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // Its own process group: a Ctrl+C in the terminal reaches the program, which unkeys in
    // order, and does not end the guard.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (failed != 0) {
        ::close(ends[0]);
        return;
    }
    pid_ = pid;
    pipe_ = ends[0];
    Send(keyed_);
}

bool PttGuard::Running() const {
    if (pid_ <= 0) return false;
    int status = 0;
    return ::waitpid(pid_, &status, WNOHANG) == 0;
}

void PttGuard::Send(bool keyed) {
    if (pipe_ < 0) return;
    const char* line = keyed ? "1\n" : "0\n";
    [[maybe_unused]] const auto n = ::send(pipe_, line, 2, MSG_NOSIGNAL);
}

void PttGuard::SetKeyed(bool keyed) {
    keyed_ = keyed;
    Send(keyed);
}

void PttGuard::Reap(int waitMs) {
    if (pid_ <= 0) return;
    for (int waited = 0; waited <= waitMs; waited += 20) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != 0) {
            pid_ = -1;
            return;
        }
        QThread::msleep(20);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

void PttGuard::Stop() {
    if (pipe_ >= 0) {
        keyed_ = false;
        Send(false);
        ::close(pipe_);
        pipe_ = -1;
    }
    Reap(2000);
}

void PttGuard::HandOver() {
    if (pipe_ < 0) return;
    keyed_ = true;
    Send(true);
    ::close(pipe_);
    pipe_ = -1;
    // Not waited for: it goes on after the program has ended.
    pid_ = -1;
}

}  // namespace olvane
