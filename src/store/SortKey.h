// The sort key of a text in a text-sorted database, as stored in sort_value (a BLOB).
//
// Orders texts case-insensitively first and case-sensitively on ties, and is one-to-one for every
// UTF-16 string, lone surrogates included: two different texts never share a key. The key is the
// case-folded text, a 0 byte, then the text itself; each part is the text's code points in UTF-8
// (a lone surrogate as its own three bytes), with 0x00 written as 01 01 and 0x01 as 01 02 so that
// the part holds no 0 byte and still compares in code point order.
#pragma once

#include <QString>
#include <string>

namespace zel {

std::string TextSortKey(const QString& text);

}  // namespace zel
