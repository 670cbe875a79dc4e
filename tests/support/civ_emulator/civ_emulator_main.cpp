// civ-emulator: runs CivEmulator in its own process for end-to-end tests.
//
// Prints the pty slave path on the first line of stdout, then reads line commands on stdin
// until stdin closes or SIGTERM/SIGINT arrives. Every command is answered with one line,
// "ok", "error ..." or the requested value, so a driving test can wait for it.
//
//   freq N          set the selected VFO frequency (Hz)
//   freqb N         set VFO B frequency (Hz)
//   mode NAME [F]   set the selected VFO mode (USB, LSB, CW, CW-R, ...) and filter 1..3
//   smeter N        set the raw S-meter value (0..255)
//   vfo A|B         select a VFO as from the front panel
//   split 0|1       split off/on as from the front panel
//   ptt 0|1         key or unkey as from the front panel
//   silent 0|1      stop/resume answering
//   echo 0|1        turn the CI-V echo off/on
//   ignore HEX ...  leave these commands unanswered: each a command byte and maybe its first
//                   data bytes in hex ("11", "1602"); "ignore" alone answers everything again
//   lack MODE ...   refuse these modes with NG; "lack" alone takes every mode again
//   power 0|1       switch the radio off/on at its front panel (off, it answers nothing but a
//                   woken power-on command)
//   unplug          the port vanishes as a pulled USB cable's (the pty closes, the link goes)
//   plug            the port comes back as a new pty (the link follows); prints its path
//   state           print "freqa=.. freqb=.. mode=.. data=.. filter=.. vfo=.. split=.. ptt=..
//                   smeter=.. memory=.. channel=.. power=.." (mode, data and filter of the
//                   selected VFO; memory 1 in memory operation, channel the memory channel)
//   count           print the number of frames received so far
//   frames          print "frames:" and every frame received so far, "FEFE94E003FD" each, "|"
//                   between them
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "CivEmulator.h"

namespace {

using civemu::CivEmulator;

void usage(const char* argv0) {
    std::fprintf(stderr, "usage: %s [--no-echo] [--address 0x94] [--freq 14074000] [--link PATH]\n",
                 argv0);
}

bool parseNumber(const std::string& text, unsigned long long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(text.c_str(), &end, 0);
    return errno == 0 && *end == '\0';
}

bool parseFlag(std::istringstream& in, bool& flag) {
    int value = -1;
    in >> value;
    flag = value == 1;
    return !in.fail() && (value == 0 || value == 1);
}

std::string execute(CivEmulator& emulator, const std::string& line) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command.empty()) return {};
    std::string arg;
    unsigned long long number = 0;
    bool flag = false;

    if (command == "freq" || command == "freqb") {
        in >> arg;
        if (!parseNumber(arg, number)) return "error bad frequency";
        if (command == "freq") {
            emulator.setFrequency(number);
        } else {
            emulator.setFrequency(civemu::Vfo::B, number);
        }
    } else if (command == "mode") {
        civemu::Mode mode;
        int filter = 1;
        in >> arg;
        if (!civemu::modeFromName(arg, mode)) return "error unknown mode";
        if (!(in >> filter)) filter = 1;
        emulator.setMode(mode, filter);
    } else if (command == "smeter") {
        in >> arg;
        if (!parseNumber(arg, number) || number > 255) return "error bad s-meter value";
        emulator.setSMeter(static_cast<int>(number));
    } else if (command == "vfo") {
        in >> arg;
        if (arg != "A" && arg != "B") return "error expected A or B";
        emulator.selectVfo(arg == "A" ? civemu::Vfo::A : civemu::Vfo::B);
    } else if (command == "ptt" || command == "split" || command == "silent" || command == "echo") {
        if (!parseFlag(in, flag)) return "error expected 0 or 1";
        if (command == "ptt") emulator.setPtt(flag);
        if (command == "split") emulator.setSplit(flag);
        if (command == "silent") emulator.setSilent(flag);
        if (command == "echo") emulator.setEcho(flag);
    } else if (command == "ignore") {
        std::vector<civemu::Frame> prefixes;
        while (in >> arg) {
            civemu::Frame prefix;
            if (arg.size() % 2 != 0) return "error expected hex bytes";
            for (std::size_t i = 0; i < arg.size(); i += 2) {
                if (!parseNumber("0x" + arg.substr(i, 2), number)) return "error bad hex";
                prefix.push_back(static_cast<std::uint8_t>(number));
            }
            prefixes.push_back(prefix);
        }
        emulator.setUnanswered(prefixes);
    } else if (command == "lack") {
        std::vector<civemu::Mode> modes;
        while (in >> arg) {
            civemu::Mode mode;
            if (!civemu::modeFromName(arg, mode)) return "error unknown mode";
            modes.push_back(mode);
        }
        emulator.setLackingModes(modes);
    } else if (command == "power") {
        if (!parseFlag(in, flag)) return "error expected 0 or 1";
        emulator.setPower(flag);
    } else if (command == "unplug") {
        emulator.unplug();
    } else if (command == "plug") {
        try {
            emulator.plug();
        } catch (const std::exception& e) {
            return std::string("error ") + e.what();
        }
        return emulator.slavePath();
    } else if (command == "state") {
        const civemu::RadioState s = emulator.state();
        const civemu::VfoState& sel = s.vfo == civemu::Vfo::A ? s.a : s.b;
        std::ostringstream out;
        out << "freqa=" << s.a.frequencyHz << " freqb=" << s.b.frequencyHz
            << " mode=" << civemu::modeName(sel.mode) << " data=" << sel.dataMode
            << " filter=" << sel.filter << " vfo=" << (s.vfo == civemu::Vfo::A ? "A" : "B")
            << " split=" << s.split << " ptt=" << s.ptt << " smeter=" << s.sMeter
            << " memory=" << s.memoryMode << " channel=" << s.memoryChannel
            << " power=" << emulator.powered();
        return out.str();
    } else if (command == "count") {
        return std::to_string(emulator.commandCount());
    } else if (command == "frames") {
        std::string out = "frames:";
        for (const civemu::Frame& frame : emulator.receivedCommands()) {
            if (out.back() != ':') out += '|';
            for (char c : CivEmulator::toHex(frame))
                if (c != ' ') out += c;
        }
        return out;
    } else {
        return "error unknown command";
    }
    return "ok";
}

}  // namespace

int main(int argc, char** argv) {
    CivEmulator::Options options;
    std::string link;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        unsigned long long number = 0;
        if (arg == "--no-echo") {
            options.echo = false;
        } else if (arg == "--link" && i + 1 < argc) {
            link = argv[++i];
        } else if ((arg == "--address" || arg == "--freq") && i + 1 < argc &&
                   parseNumber(argv[i + 1], number)) {
            ++i;
            if (arg == "--address") {
                if (number > 0xFF) {
                    usage(argv[0]);
                    return 2;
                }
                options.address = static_cast<std::uint8_t>(number);
            } else {
                options.frequencyHz = number;
            }
        } else {
            usage(argv[0]);
            return 2;
        }
    }

    // Block the termination signals before the emulator thread exists so only signalfd sees them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    const int signalFd = signalfd(-1, &signals, SFD_CLOEXEC);
    if (signalFd < 0) {
        std::perror("signalfd");
        return 1;
    }

    CivEmulator emulator(options);
    emulator.setLinkPath(link);
    try {
        emulator.start();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "civ-emulator: %s\n", e.what());
        return 1;
    }
    std::cout << emulator.slavePath() << std::endl;

    // Read stdin by hand (not through iostream buffering) so poll() sees every pending line.
    std::string buffered;
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signalFd, POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[1].revents != 0) break;
        if (fds[0].revents == 0) continue;
        char chunk[512];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) break;  // stdin closed
        buffered.append(chunk, static_cast<std::size_t>(n));
        for (std::size_t eol; (eol = buffered.find('\n')) != std::string::npos;) {
            const std::string reply = execute(emulator, buffered.substr(0, eol));
            buffered.erase(0, eol + 1);
            if (!reply.empty()) std::cout << reply << std::endl;
        }
    }
    emulator.stop();
    close(signalFd);
    return 0;
}
