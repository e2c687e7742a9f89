// Saves a picture of one window of the X display in $DISPLAY: captura_janela ID ARQUIVO.png
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "uso: captura_janela ID ARQUIVO.png\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    bool ok = false;
    const WId id = QString(argv[1]).toULongLong(&ok, 0);
    QScreen* tela = QGuiApplication::primaryScreen();
    if (!ok || !tela) return 1;
    const QPixmap foto = tela->grabWindow(id);
    if (foto.isNull() || !foto.save(argv[2], "PNG")) {
        std::fprintf(stderr, "não foi possível capturar a janela %s\n", argv[1]);
        return 1;
    }
    return 0;
}
