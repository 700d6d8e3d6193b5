#include "platform/FitText.h"

#include <QFontMetrics>
#include <QLineEdit>

namespace zel {

namespace {

// The pixels of the edit field that its text may cover: all but its margins and the caret.
int TextRoom(const QLineEdit* edit) {
    const QMargins m = edit->textMargins();
    return edit->contentsRect().width() - m.left() - m.right() - 2 * 2 - 1;
}

}  // namespace

void FitText(QLineEdit* edit, const QFont& normal) {
    QFont font = normal;
    const int room = TextRoom(edit);
    const int width = QFontMetrics(normal).horizontalAdvance(edit->text());
    if (width > room && room > 0) {
        int stretch = qMax(kNarrowestStretch, room * 100 / width);
        font.setStretch(stretch);
        while (stretch > kNarrowestStretch &&
               QFontMetrics(font).horizontalAdvance(edit->text()) > room)
            font.setStretch(--stretch);
    }
    if (edit->font() != font)
        edit->setFont(font);
}

}  // namespace zel
