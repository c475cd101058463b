#include "app/Script.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "app/World.h"
#include "core/Game.h"
#include "runtime/HeadlessFront.h"
#include "runtime/Runtime.h"
#include "runtime/Transcript.h"

namespace drommelby {
namespace {

constexpr std::int64_t kMaxWait = 1'000'000'000'000;  // about 31 years of virtual time

std::vector<std::string_view> tokens(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

template <class T>
bool number(std::string_view s, T& out) {
    if (s.empty()) return false;
    const char* first = s.data();
    if (*first == '+') ++first;
    const auto [p, ec] = std::from_chars(first, s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

std::string show(std::string_view s) {
    std::string out;
    for (char c : s.substr(0, 40)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return "'" + out + (s.size() > 40 ? "...'" : "'");
}

// Parses one non-empty line; returns an error message or "".
std::string parseLine(const std::vector<std::string_view>& t, const Runtime& rt, Command& cmd) {
    const std::string_view op = t[0];
    auto args = [&](std::size_t lo, std::size_t hi) -> std::string {
        const std::size_t n = t.size() - 1;
        if (n < lo)
            return "'" + std::string(op) + "' needs " + (lo == hi ? "" : "at least ") + std::to_string(lo) +
                   " argument" + (lo == 1 ? "" : "s");
        if (n > hi) return "too many arguments for '" + std::string(op) + "'";
        return "";
    };
    auto formArg = [&](std::string_view name, int& form) -> std::string {
        form = rt.findForm(name);
        return form < 0 ? "unknown form " + show(name) : "";
    };
    auto controlArg = [&](std::string_view dotted, ControlId& id) -> std::string {
        const std::size_t dot = dotted.find('.');
        if (dot == std::string_view::npos) return "expected FORM.CONTROL, got " + show(dotted);
        if (rt.findForm(dotted.substr(0, dot)) < 0) return "unknown form " + show(dotted.substr(0, dot));
        id = rt.find(dotted);
        return id.valid() ? "" : "unknown control " + show(dotted);
    };

    if (op == "click") {
        if (auto e = args(1, 3); !e.empty()) return e;
        if (t.size() == 2) {
            cmd.op = Command::Op::Click;
            return controlArg(t[1], cmd.control);
        }
        if (t.size() != 4) return "'click' takes FORM.CONTROL or FORM X Y";
        cmd.op = Command::Op::ClickAt;
        if (auto e = formArg(t[1], cmd.form); !e.empty()) return e;
        if (!number(t[2], cmd.point.x) || !number(t[3], cmd.point.y))
            return "click position must be two whole numbers, got " + show(t[2]) + " " + show(t[3]);
        return "";
    }
    if (op == "activate") {
        if (auto e = args(1, 1); !e.empty()) return e;
        cmd.op = Command::Op::Activate;
        return formArg(t[1], cmd.form);
    }
    if (op == "key") {
        if (auto e = args(1, 1); !e.empty()) return e;
        cmd.op = Command::Op::Key;
        auto k = parseKey(t[1]);
        if (!k) return "unknown key " + show(t[1]);
        cmd.key = *k;
        return "";
    }
    if (op == "wait") {
        if (auto e = args(1, 1); !e.empty()) return e;
        cmd.op = Command::Op::Wait;
        if (!t[1].empty() && t[1][0] == '-') return "wait must not be negative, got " + show(t[1]);
        if (!number(t[1], cmd.ms)) return "wait needs milliseconds as a whole number, got " + show(t[1]);
        if (cmd.ms > kMaxWait) return "wait is too long: " + show(t[1]);
        return "";
    }
    if (op == "print") {
        if (auto e = args(1, 1); !e.empty()) return e;
        const std::string_view what = t[1];
        if (what == "line")
            cmd.op = Command::Op::PrintLine;
        else if (what == "state")
            cmd.op = Command::Op::PrintState;
        else if (what == "windows")
            cmd.op = Command::Op::PrintWindows;
        else if (what.find('.') != std::string_view::npos) {
            cmd.op = Command::Op::PrintControl;
            return controlArg(what, cmd.control);
        } else {
            cmd.op = Command::Op::PrintForm;
            return formArg(what, cmd.form);
        }
        return "";
    }
    return "unknown command " + show(op);
}

std::string joined(const std::vector<std::string_view>& t) {
    std::string s;
    for (std::string_view x : t) {
        if (!s.empty()) s += ' ';
        s += x;
    }
    return s;
}

}  // namespace

ParsedScript parseScript(std::string_view source, const Runtime& rt) {
    std::vector<Command> out;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos < source.size()) {
        ++lineNo;
        const std::size_t nl = source.find('\n', pos);
        const std::size_t end = nl == std::string_view::npos ? source.size() : nl;
        std::string_view line = source.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find('\0') != std::string_view::npos) return ScriptError{lineNo, "the line holds a NUL byte"};
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto t = tokens(line);
        if (t.empty()) continue;
        Command cmd;
        cmd.line = lineNo;
        if (std::string e = parseLine(t, rt, cmd); !e.empty()) return ScriptError{lineNo, e};
        cmd.text = joined(t);
        out.push_back(std::move(cmd));
    }
    return out;
}

std::string printState(const Game& game) {
    std::string s = "= state";
    for (const auto& f : GameState::kFields) {
        s += ' ';
        s += f.name;
        s += '=';
        s += f.flag ? std::to_string(game.state.*f.flag) : quoteText(game.state.missing);
    }
    return s;
}

std::string printWindows(const Runtime& rt) {
    std::string s = "= windows";
    for (int f : rt.windows()) s += " " + rt.form(f).name;
    return s;
}

std::string printForm(const Runtime& rt, int form) {
    std::string s = "= " + rt.form(form).name;
    if (!rt.isLoaded(form)) return s + " unloaded";
    s += rt.isVisible(form) ? " loaded visible" : " loaded hidden";
    if (rt.activeForm() == form) s += " active";
    return s;
}

std::string printControl(const Runtime& rt, ControlId id) {
    std::string s = "= " + rt.nameOf(id);
    const ControlState* st = rt.peek(id);
    if (!st) return s + " unloaded";
    const ControlDef& d = rt.control(id);
    auto flag = [](bool b) { return b ? "1" : "0"; };
    s += std::string(" visible=") + flag(st->visible) + " enabled=" + flag(st->enabled);
    s += " left=" + std::to_string(st->left) + " top=" + std::to_string(d.top) + " width=" + std::to_string(d.width) +
         " height=" + std::to_string(d.height);
    if (d.kind == Kind::Button || d.kind == Kind::Label || d.kind == Kind::Option || d.kind == Kind::Menu ||
        d.kind == Kind::MenuItem)
        s += " caption=" + quoteText(st->caption);
    if (d.kind == Kind::Option) s += std::string(" value=") + flag(st->value);
    if (d.kind == Kind::Timer) s += " interval=" + std::to_string(d.interval);
    return s;
}

bool runCommand(const Command& cmd, Game& game, HeadlessFront& front, std::ostream& out) {
    Runtime& rt = game.runtime();
    if (rt.terminated()) return false;
    out << "> " << cmd.text << '\n';
    switch (cmd.op) {
        case Command::Op::Click: {
            const bool reached = rt.clickWhereTopmost(cmd.control);
            if (!reached) out << "ignored click " << rt.nameOf(cmd.control) << '\n';
            break;
        }
        case Command::Op::ClickAt: {
            if (!rt.isVisible(cmd.form)) {
                out << "ignored click " << cmd.text.substr(6) << '\n';
                break;
            }
            const ControlId hit = rt.hitTest(cmd.form, cmd.point);
            out << "hit " << (hit.valid() ? rt.nameOf(hit) : rt.form(cmd.form).name) << '\n';
            if (!hit.valid() || !rt.click(hit)) rt.activate(cmd.form);
            break;
        }
        case Command::Op::Activate: rt.activate(cmd.form); break;
        case Command::Op::Key: rt.key(cmd.key); break;
        case Command::Op::Wait: front.advance(rt, cmd.ms); break;
        case Command::Op::PrintLine: {
            const ControlState* st = rt.peek(game.lineId());
            out << "= line " << quoteText(st ? st->caption : std::string()) << '\n';
            break;
        }
        case Command::Op::PrintState: out << printState(game) << '\n'; break;
        case Command::Op::PrintWindows: out << printWindows(rt) << '\n'; break;
        case Command::Op::PrintForm: out << printForm(rt, cmd.form) << '\n'; break;
        case Command::Op::PrintControl: out << printControl(rt, cmd.control) << '\n'; break;
    }
    out.flush();
    return !rt.terminated();
}

void runScript(const std::vector<Command>& commands, Game& game, HeadlessFront& front, std::ostream& out) {
    Transcript transcript(game.runtime(), out, game.lineId());
    game.runtime().addObserver(transcript);
    game.start();
    for (const Command& cmd : commands)
        if (!runCommand(cmd, game, front, out)) break;
    game.runtime().removeObserver(transcript);
}

int runScriptFile(const std::string& path, std::istream& in, std::ostream& out, std::ostream& err) {
    std::string source;
    const std::string shown = path == "-" ? "<stdin>" : path;
    if (path == "-") {
        source.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            err << "drommelby: cannot read standard input\n";
            return 2;
        }
    } else {
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) {
            err << "drommelby: cannot read " << shown << ": it is a directory\n";
            return 2;
        }
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            err << "drommelby: cannot read " << shown << ": " << std::strerror(errno) << '\n';
            return 2;
        }
        source.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (file.bad()) {
            err << "drommelby: cannot read " << shown << '\n';
            return 2;
        }
    }
    HeadlessFront front;
    Game game(front, world());
    ParsedScript parsed = parseScript(source, game.runtime());
    if (auto* e = std::get_if<ScriptError>(&parsed)) {
        err << "drommelby: " << shown << ":" << e->line << ": " << e->message << '\n';
        return 2;
    }
    runScript(std::get<std::vector<Command>>(parsed), game, front, out);
    return 0;
}

}  // namespace drommelby
