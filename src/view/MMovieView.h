#pragma once

#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QWidget>

// The picture area of the main window. With no movie it shows the logo; it also carries the
// short messages that every command reports (two seconds) and the sticky error text.
class MMovieView : public QWidget {
    Q_OBJECT
public:
    explicit MMovieView(QWidget* parent = nullptr);

    void showLogo();
    void hideLogo();
    bool isLogoShown() const { return mLogoShown; }

    void setMessage(const QString& message);
    void setError(const QString& error, const QString& info);
    QString message() const { return mMessage; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool mLogoShown = true;
    QString mMessage;
    bool mMessageIsError = false;
    QTimer mMessageTimer;
};
