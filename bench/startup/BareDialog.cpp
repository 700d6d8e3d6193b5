// The floor of a start-up: QApplication and one QDialog of the main window's size (240 x 294),
// up to its first paint. Prints "first-paint <peak resident kB>" as zelmora's probe does. With
// --text the dialog shows one line of text in a label; with --tabbed it is the plain Qt program a
// start-up is held against: a QTabWidget of seven tabs, the first with five labels and a button.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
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
    if (app.arguments().contains(QStringLiteral("--tabbed"))) {
        auto* tabs = new QTabWidget(&dialog);
        tabs->setGeometry(0, 0, 240, 294);
        tabs->setTabPosition(QTabWidget::South);
        const char* names[] = {"Today", "Upper", "Lower", "Aerobic", "Food", "Reports", "Calendar"};
        for (const char* name : names)
            tabs->addTab(new QWidget, QString::fromLatin1(name));
        QWidget* first = tabs->widget(0);
        const char* lines[] = {"Friday, December 18, 2026", "Upper Body", "Aerobic",
                               "Food: 3 meals", "Goals"};
        int y = 8;
        for (const char* line : lines) {
            (new QLabel(QString::fromLatin1(line), first))->move(8, y);
            y += 24;
        }
        (new QPushButton(QStringLiteral("Refresh"), first))->move(8, y);
    }
    dialog.show();
    return app.exec();
}
