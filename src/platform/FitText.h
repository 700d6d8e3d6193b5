// A field whose text must show whole in a narrow box: the text is drawn narrower, as narrow as it
// must be (down to kNarrowestStretch percent of its width), rather than cut at one end.
#pragma once

class QFont;
class QLineEdit;

namespace zel {

inline constexpr int kNarrowestStretch = 70;

// Sets the field's font to normal, narrowed as far as the field's text needs; call it whenever
// the text changes.
void FitText(QLineEdit* edit, const QFont& normal);

}  // namespace zel
