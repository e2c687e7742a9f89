// A widget source that makes QStrings from Windows-1252 bytes itself.
#include <QImage>
#include <QString>
#include <string>

bool Gravar(const QImage& imagem, const std::string& arquivo) {
    return imagem.save(QString::fromUtf8(arquivo.c_str()), "BMP");
}
QString Rotulo() { return QString("Galpão"); }
QString Legenda() { return plat::AnsiParaQString("Galpão"); }
