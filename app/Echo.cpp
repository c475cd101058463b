// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Echo.h"

namespace drommelby {
namespace {

// The length of the well-formed UTF-8 sequence at the start of `s`, or 0.
std::size_t utf8Length(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(0);
    if (lead < 0x80) return 1;
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        if (lead == 0xE0) lo = 0xA0;  // no overlong forms
        if (lead == 0xED) hi = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (s.size() < n || b(1) < lo || b(1) > hi) return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (b(i) < 0x80 || b(i) > 0xBF) return 0;
    return n;
}

// The C1 controls (U+0080 to U+009F) act on terminals as escapes do.
bool isC1Control(std::string_view sequence) {
    return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xC2 &&
           static_cast<unsigned char>(sequence[1]) <= 0x9F;
}

}  // namespace

std::string showInMessage(std::string_view text, Quotes quotes) {
    static constexpr char kHex[] = "0123456789abcdef";
    auto escape = [](std::string& out, unsigned char c) {
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 0xf];
    };
    const std::string_view quote = quotes == Quotes::Single ? "'" : "";
    std::string out(quote);
    std::size_t shown = 0, i = 0;
    for (; i < text.size() && shown < kShownCharacters; ++shown) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = utf8Length(text.substr(i));
        if (n == 0 || c < 0x20 || c == 0x7f) {
            escape(out, c);
            ++i;
        } else if (isC1Control(text.substr(i, n))) {
            escape(out, c);
            escape(out, static_cast<unsigned char>(text[i + 1]));
            i += n;
        } else {
            out += text.substr(i, n);
            i += n;
        }
    }
    if (i < text.size()) out += "...";
    out += quote;
    return out;
}

}  // namespace drommelby
