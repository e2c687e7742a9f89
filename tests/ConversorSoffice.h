#pragma once
// Converts a document to plain UTF-8 text with LibreOffice in headless mode, as a real reader
// of the files we write. Each call gets its own LibreOffice profile, so tests run in parallel.
#include "PastaTemporaria.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

inline bool SofficeDisponivel() {
    return !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty();
}

// The document converted by LibreOffice with the filter given (e.g. "fodt", the flat
// OpenDocument XML, which shows the fonts and sizes it took), or nothing when it failed.
inline std::optional<std::string> ConverterPara(const std::filesystem::path& arquivo, const QString& filtro,
                                                const std::string& extensao) {
    const auto pasta = CriarPastaTemporaria("soffice");
    QProcess p;
    p.setProgram(QStandardPaths::findExecutable(QStringLiteral("soffice")));
    p.setArguments({QStringLiteral("-env:UserInstallation=file://") +
                        QString::fromStdString((pasta / "perfil").string()),
                    QStringLiteral("--headless"), QStringLiteral("--convert-to"), filtro,
                    QStringLiteral("--outdir"), QString::fromStdString(pasta.string()),
                    QString::fromStdString(arquivo.string())});
    p.start();
    std::optional<std::string> texto;
    if (p.waitForFinished(180000) && p.exitCode() == 0) {
        std::ifstream f(pasta / (arquivo.stem().string() + extensao), std::ios::binary);
        if (f) {
            std::ostringstream o;
            o << f.rdbuf();
            texto = o.str();
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(pasta, ec);
    return texto;
}

// The text of the document, or nothing when the conversion failed.
inline std::optional<std::string> ConverterParaTexto(const std::filesystem::path& arquivo) {
    return ConverterPara(arquivo, QStringLiteral("txt:Text (encoded):UTF8"), ".txt");
}
