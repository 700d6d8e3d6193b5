#include "journeys/Journey.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "platform/CCommandBar.h"
#include "shell/CInitDlg.h"
#include "shell/CMainDlg.h"
#include "store/DayKey.h"

namespace zel::journey {

namespace {

bool Shows(QWidget* w, const QString& what) {
    if (w->toolTip() == what || w->accessibleName() == what)
        return true;
    if (w->isWindow() && w->windowTitle() == what)
        return true;
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return Plain(b->text()) == what;
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text() == what;
    return false;
}

// The modal window or pop-up menu a person is looking at now, if any.
QWidget* FrontWindow() {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
        return menu->isVisible() ? menu : nullptr;
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() ? modal : nullptr;
}

QWidget* FocusTarget(QWidget* w) {
    QWidget* focus = w->window()->focusWidget();
    return focus && focus->isVisible() ? focus : w;
}

}  // namespace

QString Plain(QString text) {
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QWidget* FindWidget(QWidget* root, const QString& what) {
    if (!root)
        return nullptr;
    if (Shows(root, what))
        return root;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (w->isVisibleTo(root) && Shows(w, what))
            return w;
    return nullptr;
}

void Click(QWidget* w, QPoint pos) {
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, pos.isNull() ? w->rect().center() : pos);
}

void DoubleClick(QWidget* w, QPoint pos) {
    ASSERT_NE(w, nullptr);
    const QPoint at = pos.isNull() ? w->rect().center() : pos;
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, at);
}

void PressAndHold(QWidget* w, QPoint pos, int ms) {
    ASSERT_NE(w, nullptr);
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, pos);
    QTest::qWait(ms);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, pos);
}

void Type(QWidget* w, const QString& text) {
    ASSERT_NE(w, nullptr);
    if (w->focusPolicy() & Qt::ClickFocus)
        w->setFocus(Qt::MouseFocusReason);  // what the click into the field does
    QTest::keyClicks(FocusTarget(w), text);
}

void Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods) {
    ASSERT_NE(w, nullptr);
    QTest::keyClick(FocusTarget(w), key, mods);
}

void Retype(QWidget* w, const QString& text) {
    ASSERT_NE(w, nullptr);
    if (w->focusPolicy() & Qt::ClickFocus)
        w->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(FocusTarget(w), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(FocusTarget(w), text);
}

void Pick(QComboBox* box, const QString& item) {
    ASSERT_NE(box, nullptr);
    // On its arrow: a click into the text of an editable box only places the cursor.
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.subControls = QStyle::SC_All;
    const QRect arrow =
        box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    Click(box, arrow.isValid() ? arrow.center() : QPoint());
    QAbstractItemView* view = box->view();
    ASSERT_TRUE(WaitFor([view] { return view->isVisible(); }, 2000))
        << "the drop-down of " << box->currentText().toStdString() << " did not open";
    // The drop-down takes no choice in the first moments after it opens (the release of the
    // click that opened it); a person's next click comes later.
    QTest::qWait(QApplication::doubleClickInterval() + 20);
    const int row = box->findText(item);
    ASSERT_GE(row, 0) << "no item \"" << item.toStdString() << "\" in the drop-down";
    const QModelIndex index = box->model()->index(row, box->modelColumn());
    view->scrollTo(index);
    // Where the item shows: its row may be wider than the list.
    const QRect r = view->visualRect(index).intersected(view->viewport()->rect());
    // The list takes no release as a choice for a double-click's time after it opened (the
    // release of the click that opened it may come late); a person's hand is that slow.
    QTest::qWait(QApplication::doubleClickInterval() + 10);
    QTest::mouseMove(view->viewport(), r.center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    WaitFor([view] { return !view->isVisible(); }, 2000);
}

void PickByKeys(QComboBox* box, const QString& item) {
    ASSERT_NE(box, nullptr);
    const int row = box->findText(item);
    ASSERT_GE(row, 0) << "no item \"" << item.toStdString() << "\" in the drop-down";
    Click(box);
    QAbstractItemView* view = box->view();
    ASSERT_TRUE(WaitFor([view] { return view->isVisible(); }, 2000))
        << "the drop-down of " << box->currentText().toStdString() << " did not open";
    const int from = std::max(0, box->currentIndex());
    for (int i = from; i != row; i += row > from ? 1 : -1)
        Key(view, row > from ? Qt::Key_Down : Qt::Key_Up);
    Key(view, Qt::Key_Return);
    WaitFor([view] { return !view->isVisible(); }, 2000);
}

void ClickTab(CMainDlg& main, int tab) {
    QTabBar* bar = main.TabStrip();
    ASSERT_NE(bar, nullptr);
    Click(bar, bar->tabRect(tab).center());
    QApplication::processEvents();
}

QImage OnScreen(QWidget* w) {
    if (!w || !w->window()->windowHandle() || !w->screen())
        return {};
    QWidget* window = w->window();
    const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    // The window's backing store as the platform shows it; no paint event is sent.
    return w->screen()
        ->grabWindow(window->winId(), r.x(), r.y(), r.width(), r.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(5);
    }
    return true;
}

void ClickButton(QWidget* window, const QString& text) {
    ASSERT_NE(window, nullptr);
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        for (QAbstractButton* b : box->buttons())
            if (Plain(b->text()) == text)
                return Click(b);
    }
    Click(Find<QAbstractButton>(window, text));
}

void CloseBox(QWidget* window) {
    ASSERT_NE(window, nullptr);
    // What the window manager sends when its close box is clicked.
    QCloseEvent event;
    QApplication::sendEvent(window, &event);
    if (event.isAccepted() && window->isVisible())
        window->hide();
}

Journey::Journey() : clock_(QDateTime(QDate(2026, 3, 14), QTime(9, 30))) {
    // The offscreen platform's notes on what a real screen would do (raise, grab) are noise here.
    static const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (!text.startsWith(QLatin1String("This plugin does not support")))
                previous(type, context, text);
        });
    QDir(dir_.path()).mkpath(QStringLiteral("data"));
    QDir(dir_.path()).mkpath(QStringLiteral("documents"));
    QDir(dir_.path()).mkpath(QStringLiteral("program"));
    poll_ = new QTimer;
    poll_->setInterval(10);
    QObject::connect(poll_, &QTimer::timeout, [this] { Poll(); });
    poll_->start();
}

Journey::~Journey() {
    Stop();
    delete poll_;
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " answers were never used";
    // Every window says whose it is: the program's name, or a title of its own.
    static const QStringList kOwnTitles = {"Zelmora", "Options", "Utilities", "Select a user",
                                           "Select an exercise"};
    for (const QString& title : titles)
        EXPECT_TRUE(kOwnTitles.contains(title))
            << "a window titled \"" << title.toStdString() << '"';
}

QString Journey::DataDir() const {
    return QDir(dir_.path()).filePath(QStringLiteral("data"));
}
QString Journey::DocumentsDir() const {
    return QDir(dir_.path()).filePath(QStringLiteral("documents"));
}

void Journey::Prepare(const std::function<void(RecordStore&)>& fill) {
    ASSERT_FALSE(main_) << "already started";
    QString error;
    auto store = RecordStore::Open(QDir(DataDir()).filePath("store.db"),
                                   RecordStore::Mode::ReadWrite, &error);
    ASSERT_TRUE(store) << error.toStdString();
    fill(*store);
}

void Journey::Start(bool seenNotices) {
    ASSERT_FALSE(main_) << "already started";
    QString error;
    registry_ = RegistryValues::OpenIniFile(QDir(DataDir()).filePath("settings.ini"), &error);
    ASSERT_TRUE(registry_) << error.toStdString();
    if (seenNotices)
        registry_->SetDword("DontShow", 1);
    store_ = RecordStore::Open(QDir(DataDir()).filePath("store.db"), RecordStore::Mode::ReadWrite,
                               &error, RecordStore::Check::TrustCleanClose);
    ASSERT_TRUE(store_) << error.toStdString();
    Folders folders{DataDir(), DocumentsDir(), QDir(dir_.path()).filePath("program")};
    env_.reset(new Environment{clock_, *registry_, *store_, host_, folders, QString()});
    main_ = std::make_unique<CMainDlg>(*env_);
    host_.SetMessageParent(main_.get());
    main_->InitDialog();  // runs the initializing dialog for real, its timer and all
    main_->show();
    main_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_.get()));
    QApplication::processEvents();
}

void Journey::Stop() {
    if (!main_)
        return;
    if (main_->isVisible())
        ChooseFromMenu(QStringLiteral("Exit"));
    EXPECT_FALSE(main_->isVisible()) << "Exit did not end the program";
    main_.reset();
    env_.reset();
    store_.reset();
    registry_.reset();
}

void Journey::Answer(std::function<void(QWidget*)> act) {
    answers_.push_back(std::move(act));
}

void Journey::AcknowledgeMessage() {
    Answer([this](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box) {
            ADD_FAILURE() << "a " << w->metaObject()->className() << " showed, not a message";
            CloseBox(w);
            return;
        }
        messages << box->text();
        ClickButton(box, QStringLiteral("OK"));
    });
}

void Journey::AnswerMenu(const QString& item) {
    Answer([item](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        if (!menu) {
            ADD_FAILURE() << "a " << w->metaObject()->className() << " showed, not a menu";
            CloseBox(w);
            return;
        }
        for (QAction* a : menu->actions()) {
            if (!a->isSeparator() && Plain(a->text()) == item) {
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                                  menu->actionGeometry(a).center());
                return;
            }
        }
        ADD_FAILURE() << "no menu item " << item.toStdString();
        menu->close();
    });
}

void Journey::ChooseFromMenu(const QString& item) {
    // The menu shows before whatever its item opens.
    AnswerMenu(item);
    answers_.push_front(std::move(answers_.back()));
    answers_.pop_back();
    // A command bar rebuilt for a new page shows its buttons once the events have run, and a
    // person waits for them.
    WaitFor([this] { return FindWidget(main_.get(), QStringLiteral("Menu")) != nullptr; }, 2000);
    Click(Find<QToolButton>(main_.get(), QStringLiteral("Menu")));
    WaitFor([this] { return answers_.empty(); }, 2000);
}

void Journey::ClickToolbar(const QString& toolTip) {
    QApplication::processEvents();
    Click(Find<QToolButton>(main_->CommandBar(), toolTip));
}

bool Journey::AllAnswered() {
    WaitFor([this] { return answers_.empty(); }, 2000);
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " answers were never used";
    return answers_.empty();
}

void Journey::Poll() {
    QWidget* front = FrontWindow();
    // A window whose answer is still running (it opened a message, say) is being looked after.
    if (!front || front == lastAnswered_ || front->inherits("zel::CInitDlg") ||
        busy_.contains(front))
        return;
    lastAnswered_ = front;
    if (!qobject_cast<QMenu*>(front)) {
        titles << front->windowTitle();
        // Every window keeps its size: its title bar is its own (else the window manager puts
        // in what it likes), without a maximise button, which would do nothing.
        const Qt::WindowFlags flags = front->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint) &&
                    !flags.testFlag(Qt::WindowMaximizeButtonHint))
            << front->windowTitle().toStdString() << " may offer to maximise";
    }
    QPointer<QWidget> window(front);
    if (answers_.empty()) {
        QString text;
        if (auto* box = qobject_cast<QMessageBox*>(front))
            text = box->text();
        ADD_FAILURE() << "a " << front->metaObject()->className() << " \""
                      << front->windowTitle().toStdString() << "\" showed unanswered "
                      << text.toStdString();
        QTimer::singleShot(0, [window] {
            if (auto* menu = qobject_cast<QMenu*>(window.data()))
                menu->close();
            else if (window)
                CloseBox(window);
        });
        return;
    }
    std::function<void(QWidget*)> act = std::move(answers_.front());
    answers_.pop_front();
    // Its own timer, so that a window the answer opens is answered in turn while it waits.
    QTimer::singleShot(0, [this, window, act] {
        if (!window)
            return;
        busy_ << window.data();
        act(window);
        busy_.removeOne(window.data());
    });
}

}  // namespace zel::journey
