// The anchor of the start-up benchmark: an empty QDialog, nothing else, built
// with the same Qt and the same compiler settings as the program.
//
//     bench_empty_dialog [WIDTHxHEIGHT]
//
// With a size the dialog gets that fixed size (the benchmark gives it the main
// window's, so that both first paints cover the same area).
#include <QApplication>
#include <QDialog>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    int width = 0, height = 0;
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) == 2)
        dialog.setFixedSize(width, height);
    dialog.show();
    return QApplication::exec();
}
