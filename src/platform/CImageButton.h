// A push button drawn from two pictures, one released and one pressed ("!", "<-", "del" ...).
#pragma once

#include <QAbstractButton>
#include <QString>

namespace zel {

class CImageButton : public QAbstractButton {
    Q_OBJECT
public:
    // Pictures by their names in the resources (see Pictures.h).
    CImageButton(const QString& upPicture, const QString& downPicture, QWidget* parent = nullptr);

    const QString& UpPicture() const { return up_; }
    const QString& DownPicture() const { return down_; }
    QSize sizeHint() const override { return QSize(16, 16); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString up_;
    QString down_;
};

}  // namespace zel
