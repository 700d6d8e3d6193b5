/*
 * Reads and shows numbers in edit boxes. DdxDouble formats the member into the box, or parses the
 * box back and fails the exchange when ParseNumber refuses the text.
 */
#include "platform/NumberExchange.h"

#include <QLineEdit>
#include <cmath>

namespace zel {

bool ParseNumber(const QString& text, double* value) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        *value = 0.0;
        return true;
    }
    bool ok = false;
    const double parsed = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(parsed))
        return false;
    *value = parsed;
    return true;
}

QString FormatNumber(double value) {
    // Fifteen digits hide binary noise: 0.1 + 0.2 shows as 0.3. Very large values come out with an
    // exponent, which ParseNumber reads back.
    return QString::number(value, 'g', 15);
}

void DdxDouble(DataExchange& dx, QLineEdit* edit, double& value) {
    if (!dx.SaveAndValidate()) {
        const QString shown = FormatNumber(value);
        if (edit->text() != shown)
            edit->setText(shown);
        return;
    }
    // Parsed into a local first, so that value changes only on success; a blank box stores 0.
    double parsed = 0.0;
    if (ParseNumber(edit->text(), &parsed))
        value = parsed;
    else
        dx.Fail();
}

}  // namespace zel
