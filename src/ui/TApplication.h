#pragma once
#include <QApplication>

// The application object. An exception that escapes an event handler is shown
// in the standard error box and the program goes on (Qt itself would abort).
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
