/*
 * Builds a byte string whose plain byte comparison gives the text order. Text is split into code
 * points, written as UTF-8, with ASCII ones passing through an escape that keeps 0 free.
 */
#include "store/SortKey.h"

namespace zel {

namespace {

void PutByte(std::string& out, unsigned char b) {
    // Adding 1 keeps the order: 0x00 becomes 01 01, 0x01 becomes 01 02, and both stay below 0x02.
    if (b <= 0x01) {
        out.push_back('\x01');
        out.push_back(static_cast<char>(b + 1));
    } else {
        out.push_back(static_cast<char>(b));
    }
}

void PutCodePoint(std::string& out, char32_t c) {
    if (c < 0x80) {
        PutByte(out, static_cast<unsigned char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void PutText(std::string& out, const QString& text) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        // Joined because surrogate units sort below U+E000 to U+FFFF: U+1F600 must start with F0,
        // above the EF of U+FF5E.
        if (QChar::isHighSurrogate(u) && i + 1 < n &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            PutCodePoint(out, QChar::surrogateToUcs4(u, text[i + 1].unicode()));
            ++i;
        } else {
            PutCodePoint(out, u);  // a lone surrogate keeps its own value
        }
    }
}

}  // namespace

std::string TextSortKey(const QString& text) {
    std::string key;
    key.reserve(static_cast<std::size_t>(text.size()) * 2 + 1);
    PutText(key, text.toCaseFolded());
    // Lower than every byte of a part, so "ab" sorts before "abc". On a folded tie the second part
    // decides: "A" (61 00 41) precedes "a" (61 00 61).
    key.push_back('\0');
    PutText(key, text);
    return key;
}

}  // namespace zel
