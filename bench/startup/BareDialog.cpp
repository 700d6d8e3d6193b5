// The floor of a start-up: QApplication and one QDialog of the main window's size (240 x 294),
// up to its first paint. Prints "first-paint <peak resident kB>" as zelmora's probe does. With
// --text the dialog shows one line of text in a label.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "platform/PeakResident.h"

namespace {

class Dialog : public QDialog {
protected:
    void paintEvent(QPaintEvent* event) override {
        QDialog::paintEvent(event);
        if (seen_)
            return;
        seen_ = true;
        QTimer::singleShot(0, [] {
            std::printf("first-paint %ld\n", zel::PeakResidentKb());
            std::fflush(stdout);
            std::_Exit(0);
        });
    }

private:
    bool seen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Dialog dialog;
    dialog.setFixedSize(240, 294);
    dialog.setWindowTitle(QStringLiteral("Zelmora"));
    if (app.arguments().contains(QStringLiteral("--text")))
        (new QLabel(QStringLiteral("Friday, December 18, 2026"), &dialog))->move(8, 8);
    dialog.show();
    return app.exec();
}
