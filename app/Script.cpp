// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Script.h"

#include <charconv>

#include "runtime/Runtime.h"

namespace drommelby {
namespace {

// One wait, and all the waits of a script together: about 31 years of virtual time, far from where
// the clock's microseconds would overflow.
constexpr std::int64_t kMaxWait = kMaxScriptWaitMs;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Yields no empty tokens, so a line of blanks gives an empty vector. The tokens are views into `s`
// and are valid only as long as its text.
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

// TooLarge is kept apart so that a wait can be called too long instead of not a number.
enum class Number { Ok, NotANumber, TooLarge };

template <class T>
Number number(std::string_view s, T& out) {
    if (s.empty()) return Number::NotANumber;
    const char* first = s.data();
    if (*first == '+') ++first;
    // from_chars knows no leading '+', which is why it was stepped over above. On failure `out`
    // keeps its old value.
    const auto [p, ec] = std::from_chars(first, s.data() + s.size(), out);
    // Tested before the range: from_chars runs to the end of the digits even when they overflow,
    // so twenty nines are TooLarge, but twenty nines and an "x" are NotANumber.
    if (p != s.data() + s.size() || first == s.data() + s.size()) return Number::NotANumber;
    if (ec == std::errc::result_out_of_range) return Number::TooLarge;
    return ec == std::errc() ? Number::Ok : Number::NotANumber;
}

// UTF-16 by its byte-order mark, or by the NULs that every other byte of ASCII text is in it.
bool isUtf16(std::string_view s) {
    if (s.starts_with("\xFF\xFE") || s.starts_with("\xFE\xFF")) return true;
    std::size_t pairs = 0, little = 0, big = 0;
    // Looks at 64 pairs at most, the first 128 bytes. "hi" in little-endian UTF-16 is 68 00 69 00:
    // two pairs, `little` 2, `big` 0.
    for (std::size_t i = 0; i + 1 < s.size() && pairs < 64; i += 2, ++pairs) {
        const bool first = s[i] == '\0', second = s[i + 1] == '\0';
        little += second && !first;
        big += first && !second;
    }
    // Half the pairs are enough, which leaves room for characters outside ASCII, but one pair the
    // other way round rules the order out. Without `pairs > 0` an empty script would pass as
    // UTF-16, since 0 >= 0.
    return pairs > 0 && ((little * 2 >= pairs && big == 0) || (big * 2 >= pairs && little == 0));
}

// Parses one non-empty line; returns an error message or "".
std::string parseLine(const std::vector<std::string_view>& t, const Runtime& rt, Command& cmd) {
    // There is a first token: parseScript skips lines that have none.
    const std::string_view op = t[0];
    // The bounds leave out the command word itself. "click" alone has n = 0 against 1 to 3 and
    // gets "needs at least 1 argument".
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
        return form < 0 ? "unknown form " + showInMessage(name) : "";
    };
    // The form is looked up on its own first, so that the message blames the half that is wrong:
    // the form before the dot, or the control in a form that exists.
    auto controlArg = [&](std::string_view dotted, ControlId& id) -> std::string {
        const std::size_t dot = dotted.find('.');
        if (dot == std::string_view::npos) return "expected FORM.CONTROL, got " + showInMessage(dotted);
        if (rt.findForm(dotted.substr(0, dot)) < 0) return "unknown form " + showInMessage(dotted.substr(0, dot));
        id = rt.find(dotted);
        return id.valid() ? "" : "unknown control " + showInMessage(dotted);
    };

    if (op == "click") {
        if (auto e = args(1, 3); !e.empty()) return e;
        if (t.size() == 2) {
            cmd.op = Command::Op::Click;
            return controlArg(t[1], cmd.control);
        }
        // "click FORM X" has three tokens; it passes the 1 to 3 check above and is caught here.
        if (t.size() != 4) return "'click' takes FORM.CONTROL or FORM X Y";
        cmd.op = Command::Op::ClickAt;
        if (auto e = formArg(t[1], cmd.form); !e.empty()) return e;
        // Only the form of the numbers is checked: negative positions pass, and nothing is
        // compared with the form's size.
        if (number(t[2], cmd.point.x) != Number::Ok || number(t[3], cmd.point.y) != Number::Ok)
            return "click position must be two whole numbers, got " + showInMessage(t[2]) + " " + showInMessage(t[3]);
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
        if (!k) return "unknown key " + showInMessage(t[1]);
        cmd.key = *k;
        return "";
    }
    if (op == "wait") {
        if (auto e = args(1, 1); !e.empty()) return e;
        cmd.op = Command::Op::Wait;
        if (!t[1].empty() && t[1][0] == '-') return "wait must not be negative, got " + showInMessage(t[1]);
        const Number n = number(t[1], cmd.ms);
        if (n == Number::NotANumber) return "wait needs milliseconds as a whole number, got " + showInMessage(t[1]);
        // Capping each wait also protects the running sum in parseScript: it stands at no more
        // than 10^12 before an addition and so reaches at most 2 * 10^12, far below the 64-bit
        // limit.
        if (n == Number::TooLarge || cmd.ms > kMaxWait) return "wait is too long: " + showInMessage(t[1]);
        return "";
    }
    if (op == "print") {
        if (auto e = args(1, 1); !e.empty()) return e;
        const std::string_view what = t[1];
        // The four fixed words are tried before names, so a form called "state" could not be
        // printed by its name.
        if (what == "line")
            cmd.op = Command::Op::PrintLine;
        else if (what == "state")
            cmd.op = Command::Op::PrintState;
        else if (what == "windows")
            cmd.op = Command::Op::PrintWindows;
        else if (what == "focus")
            cmd.op = Command::Op::PrintFocus;
        else if (what.find('.') != std::string_view::npos) {
            cmd.op = Command::Op::PrintControl;
            return controlArg(what, cmd.control);
        } else {
            cmd.op = Command::Op::PrintForm;
            return formArg(what, cmd.form);
        }
        return "";
    }
    return "unknown command " + showInMessage(op);
}

// The echo is rebuilt from the tokens: "wait   5  # pause" is shown as "wait 5".
std::string joined(const std::vector<std::string_view>& t) {
    std::string s;
    for (std::string_view x : t) {
        if (!s.empty()) s += ' ';
        s += x;
    }
    return s;
}

}  // namespace

// A script is accepted whole or not at all: the first bad line ends the reading and drops the
// commands gathered so far. The UTF-16 test has to come first, because there a CR is followed by a
// NUL and would be reported as a lone CR.
ParsedScript parseScript(std::string_view source, const Runtime& rt) {
    if (isUtf16(source)) return ScriptError{0, "it is UTF-16 text; a script is UTF-8 (or plain ASCII)"};
    // The first line break tells: a CR not followed by LF, before the text's end.
    if (const std::size_t cr = source.find('\r');
        cr != std::string_view::npos && cr + 1 < source.size() && source[cr + 1] != '\n')
        return ScriptError{0, "its lines end in CR alone; a script's lines end in LF (or CR LF)"};
    // Left in place, the mark would stick to the first word and make it an unknown command.
    if (source.starts_with(kByteOrderMark)) source.remove_prefix(kByteOrderMark.size());
    std::vector<Command> out;
    std::int64_t waited = 0;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos < source.size()) {
        // Blank and comment lines count as well, so that reported numbers match the file.
        ++lineNo;
        const std::size_t nl = source.find('\n', pos);
        const std::size_t end = nl == std::string_view::npos ? source.size() : nl;
        std::string_view line = source.substr(pos, end - pos);
        // Without a final LF this lands one past the size and ends the loop; with one it lands on
        // the size, so no empty extra line is read.
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Done before the comment is cut off, so a NUL inside a comment is refused too.
        if (line.find('\0') != std::string_view::npos) return ScriptError{lineNo, "the line holds a NUL byte"};
        // A '#' cuts anywhere, even inside a word: "key #" is left as "key" without its argument.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto t = tokens(line);
        if (t.empty()) continue;
        Command cmd;
        cmd.line = lineNo;
        if (std::string e = parseLine(t, rt, cmd); !e.empty()) return ScriptError{lineNo, e};
        // The sum grows inside the condition, for waits only. Reaching the limit exactly is
        // allowed; of two waits of 600,000,000,000 ms the second is refused.
        if (cmd.op == Command::Op::Wait && (waited += cmd.ms) > kMaxWait)
            return ScriptError{lineNo, "the script waits longer than " + std::to_string(kMaxWait) + " ms in all"};
        cmd.text = joined(t);
        out.push_back(std::move(cmd));
    }
    return out;
}

}  // namespace drommelby
