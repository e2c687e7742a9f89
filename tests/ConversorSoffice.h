#pragma once
// Converts a document to plain UTF-8 text with LibreOffice in headless mode, as a real reader
// of the files we write. Each call gets its own LibreOffice profile; one conversion runs at a
// time (TravaSoffice). A test that calls these has "LibreOffice" in its name, which gives it
// ctest's lock of the same name and its time limit (cmake/QmTests.cmake).
#include "PastaTemporaria.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// Deadlines that only guard against a conversion that never ends: on a machine loaded far past
// its cores one conversion took 273 s.
constexpr int PrazoSofficeMs = 600000, PrazoPdftotextMs = 300000;

// One LibreOffice at a time across the test programs of this build: conversions side by side
// share the cores with each other and with the rest of the suite until none meets a deadline.
// ctest already queues the tests that convert; this holds also for test programs run by hand
// side by side. Released when the holder ends, however it ends. The lock is taken on the build's
// folder of tests itself, so that it writes nothing.
class TravaSoffice {
public:
    TravaSoffice() : arquivo_(::open(QM_BIN_DIR "/../tests", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (arquivo_ >= 0)
            while (::flock(arquivo_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~TravaSoffice() {
        if (arquivo_ >= 0) ::close(arquivo_);
    }
    TravaSoffice(const TravaSoffice&) = delete;
    TravaSoffice& operator=(const TravaSoffice&) = delete;

private:
    int arquivo_;
};

// Runs soffice with the arguments to its end; false (and why on stderr) when it failed.
inline bool RodarSoffice(const QStringList& argumentos) {
    const TravaSoffice trava;
    QProcess p;
    p.setProgram(QStandardPaths::findExecutable(QStringLiteral("soffice")));
    p.setArguments(argumentos);
    p.start();
    if (!p.waitForFinished(PrazoSofficeMs)) {
        std::fprintf(stderr, "LibreOffice did not end within %d s\n", PrazoSofficeMs / 1000);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

inline bool SofficeDisponivel() {
    return !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty();
}

// The document converted by LibreOffice with the filter given (e.g. "fodt", the flat
// OpenDocument XML, which shows the fonts and sizes it took), or nothing when it failed.
inline std::optional<std::string> ConverterPara(const std::filesystem::path& arquivo, const QString& filtro,
                                                const std::string& extensao) {
    const auto pasta = CriarPastaTemporaria("soffice");
    std::optional<std::string> texto;
    if (RodarSoffice({QStringLiteral("-env:UserInstallation=file://") +
                          QString::fromStdString((pasta / "perfil").string()),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"), filtro,
                      QStringLiteral("--outdir"), QString::fromStdString(pasta.string()),
                      QString::fromStdString(arquivo.string())})) {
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

// A document laid out on paper: each word with its box (points) and page, the page width.
struct PalavraPdf {
    std::string Texto;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    int Pagina = 0; // from 0
};
struct LeiauteSoffice {
    double LarguraPagina = 0, AlturaPagina = 0;
    int Paginas = 0;
    std::vector<PalavraPdf> Palavras;
};
// Each word of a PDF with its box (points) and the page width, by pdftotext; nothing when it
// failed.
inline std::optional<LeiauteSoffice> PalavrasDoPdf(const std::filesystem::path& pdf) {
    const auto pasta = CriarPastaTemporaria("pdf_caixas");
    const auto caixas = pasta / "caixas.html";
    QProcess t;
    t.setProgram(QStandardPaths::findExecutable(QStringLiteral("pdftotext")));
    t.setArguments({QStringLiteral("-bbox"), QString::fromStdString(pdf.string()),
                    QString::fromStdString(caixas.string())});
    t.start();
    const bool feito = t.waitForFinished(PrazoPdftotextMs) && t.exitCode() == 0;
    std::optional<LeiauteSoffice> leiaute;
    std::ifstream f(caixas, std::ios::binary);
    if (feito && f) {
        std::ostringstream o;
        o << f.rdbuf();
        const std::string h = o.str();
        const auto atributo = [&h](std::size_t de, const char* nome) {
            const std::size_t i = h.find(std::string(nome) + "=\"", de);
            return i == std::string::npos ? 0.0 : std::strtod(h.c_str() + i + std::strlen(nome) + 2, nullptr);
        };
        LeiauteSoffice l;
        l.LarguraPagina = atributo(h.find("<page "), "width");
        l.AlturaPagina = atributo(h.find("<page "), "height");
        int pagina = -1;
        std::size_t proximaPagina = h.find("<page ");
        for (std::size_t i = h.find("<word "); i != std::string::npos; i = h.find("<word ", i + 1)) {
            for (; proximaPagina < i; proximaPagina = h.find("<page ", proximaPagina + 1))
                ++pagina;
            const std::size_t a = h.find('>', i), b = h.find("</word>", i);
            if (a == std::string::npos || b == std::string::npos) break;
            l.Palavras.push_back({h.substr(a + 1, b - a - 1), atributo(i, "xMin"), atributo(i, "xMax"),
                                  atributo(i, "yMin"), atributo(i, "yMax"), std::max(pagina, 0)});
        }
        for (std::size_t i = h.find("<page "); i != std::string::npos; i = h.find("<page ", i + 1))
            ++l.Paginas;
        leiaute = l;
    }
    f.close();
    std::error_code ec;
    std::filesystem::remove_all(pasta, ec);
    return leiaute;
}

// The text lines of each page, top to bottom, words joined left to right by one space.
inline std::vector<std::vector<std::string>> LinhasPorPagina(const LeiauteSoffice& leiaute) {
    std::map<std::pair<int, long>, std::vector<const PalavraPdf*>> porLinha;
    for (const PalavraPdf& p : leiaute.Palavras)
        porLinha[{p.Pagina, std::lround(p.yMax * 2)}].push_back(&p);
    std::vector<std::vector<std::string>> paginas(std::size_t(leiaute.Paginas));
    for (auto& [chave, ps] : porLinha) {
        std::sort(ps.begin(), ps.end(), [](auto* a, auto* b) { return a->xMin < b->xMin; });
        std::string linha;
        for (const PalavraPdf* p : ps)
            linha += (linha.empty() ? "" : " ") + p->Texto;
        paginas[std::size_t(chave.first)].push_back(linha);
    }
    return paginas;
}

// The document as LibreOffice lays it out on paper, converted to PDF; nothing when a step failed.
inline std::optional<LeiauteSoffice> LeiauteEmPdf(const std::filesystem::path& arquivo) {
    const auto pasta = CriarPastaTemporaria("soffice_pdf");
    std::optional<LeiauteSoffice> leiaute;
    if (RodarSoffice({QStringLiteral("-env:UserInstallation=file://") +
                          QString::fromStdString((pasta / "perfil").string()),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                      QStringLiteral("--outdir"), QString::fromStdString(pasta.string()),
                      QString::fromStdString(arquivo.string())}))
        leiaute = PalavrasDoPdf(pasta / (arquivo.stem().string() + ".pdf"));
    std::error_code ec;
    std::filesystem::remove_all(pasta, ec);
    return leiaute;
}

// What paper must never show, in a PDF read back by poppler (A4 or any size; `margem`: the
// printable area's margin, points): a page that holds no word (blank lines or rules alone, or
// nothing), a word whose box reaches past the top or foot of the printable area (a line painted
// across a page's edge is clipped there, half on each page), and, with `bordas`, ink in the two
// rows of pixels (at 72 per inch) just inside that top or foot, where in our print only a glyph cut
// by the edge reaches (LibreOffice sets a table's border on the margin itself, and cuts nothing).
// Each fault is described; none when the PDF could not be read.
inline std::vector<std::string> FalhasDasFolhas(const std::filesystem::path& pdf, double margem, bool bordas = true) {
    std::vector<std::string> falhas;
    const auto leiaute = PalavrasDoPdf(pdf);
    if (!leiaute) return {"o PDF não pôde ser lido"};
    const double base = leiaute->AlturaPagina - margem;
    std::vector<int> palavras(std::size_t(leiaute->Paginas), 0);
    for (const PalavraPdf& p : leiaute->Palavras) {
        ++palavras[std::size_t(p.Pagina)];
        if (p.yMin < margem - 0.5 || p.yMax > base + 0.5)
            falhas.push_back("página " + std::to_string(p.Pagina + 1) + ": \"" + p.Texto + "\" de " +
                             std::to_string(p.yMin) + " a " + std::to_string(p.yMax) + " pt, fora de " +
                             std::to_string(margem) + " a " + std::to_string(base));
    }
    for (std::size_t k = 0; k < palavras.size(); ++k)
        if (palavras[k] == 0) falhas.push_back("página " + std::to_string(k + 1) + " sem texto");
    if (!bordas) return falhas;
    const auto pasta = CriarPastaTemporaria("pdf_bordas");
    QProcess figura;
    figura.start(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")),
                 {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"), QString::fromStdString(pdf.string()),
                  QString::fromStdString((pasta / "f").string())});
    if (!figura.waitForFinished(PrazoPdftotextMs) || figura.exitCode() != 0) falhas.push_back("pdftoppm falhou");
    int vistas = 0;
    for (const auto& e : std::filesystem::directory_iterator(pasta)) {
        const QImage pagina(QString::fromStdString(e.path().string()));
        if (pagina.isNull()) continue;
        ++vistas;
        const int topo = int(std::ceil(margem)), pe = int(std::floor(pagina.height() - margem));
        for (const int y : {topo, topo + 1, pe - 1, pe}) {
            if (y < 0 || y >= pagina.height()) continue;
            for (int x = 0; x < pagina.width(); ++x)
                if (qGray(pagina.pixel(x, y)) < 160) {
                    falhas.push_back(e.path().filename().string() + ": tinta na borda, linha " + std::to_string(y));
                    break;
                }
        }
    }
    if (vistas != leiaute->Paginas) falhas.push_back("páginas desenhadas: " + std::to_string(vistas));
    std::error_code ec;
    std::filesystem::remove_all(pasta, ec);
    return falhas;
}

// Where a PDF parts a chain of headings from what it leads to (`eTitulo` tells a heading's line
// by its text): a page, not the last, whose words end with a heading, and a page of headings
// alone, each without a picture under that heading on the page (a chain may lead to a picture,
// which holds no word; a picture is ink down a fifth of an inch at least, a rule is not). Each
// fault is described; none when the PDF could not be read.
inline std::vector<std::string> FalhasDasCadeias(const std::filesystem::path& pdf,
                                                 const std::function<bool(const std::string&)>& eTitulo) {
    const auto leiaute = PalavrasDoPdf(pdf);
    if (!leiaute) return {"o PDF não pôde ser lido"};
    const auto paginas = LinhasPorPagina(*leiaute);
    // The pages as poppler paints them, 72 pixels an inch (a picture's thin lines stay dark), drawn
    // only when a page needs a look.
    const int ppp = 72;
    const auto pasta = CriarPastaTemporaria("pdf_cadeias");
    bool desenhadas = false;
    std::vector<std::string> falhas;
    for (std::size_t k = 0; k < paginas.size(); ++k) {
        const auto& linhas = paginas[k];
        if (linhas.empty()) continue; // a page of a picture alone
        const bool soTitulos = std::all_of(linhas.begin(), linhas.end(), eTitulo);
        if (!soTitulos && (k + 1 == paginas.size() || !eTitulo(linhas.back()))) continue;
        if (!desenhadas) {
            QProcess figuras;
            figuras.start(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")),
                          {QStringLiteral("-r"), QString::number(ppp), QStringLiteral("-gray"),
                           QString::fromStdString(pdf.string()), QString::fromStdString((pasta / "f").string())});
            if (!figuras.waitForFinished(PrazoPdftotextMs) || figuras.exitCode() != 0) return {"pdftoppm falhou"};
            desenhadas = true;
        }
        // The page's picture, numbered as pdftoppm numbers it (as many digits as the last page's).
        std::string numero = std::to_string(k + 1);
        numero.insert(0, std::to_string(paginas.size()).size() - numero.size(), '0');
        const QImage pagina(QString::fromStdString((pasta / ("f-" + numero + ".pgm")).string()));
        if (pagina.isNull()) {
            falhas.push_back("página " + std::to_string(k + 1) + " não desenhada");
            continue;
        }
        double base = 0; // the foot of the page's last word
        for (const PalavraPdf& p : leiaute->Palavras)
            if (p.Pagina == int(k)) base = std::max(base, p.yMax);
        // A picture's ink runs down many rows of pixels; a rule's, a table's border's, two or three.
        int linhasComTinta = 0;
        for (int y = int(std::ceil(base * ppp / 72.0)) + 2; y < pagina.height(); ++y) {
            int tinta = 0;
            for (int x = 0; x < pagina.width(); ++x)
                tinta += qGray(pagina.pixel(x, y)) < 200;
            linhasComTinta += tinta > 2;
        }
        if (linhasComTinta >= 14) continue;
        falhas.push_back("página " + std::to_string(k + 1) + (soTitulos ? " só com títulos: " : " termina em título: ") +
                         linhas.back());
    }
    std::error_code ec;
    std::filesystem::remove_all(pasta, ec);
    return falhas;
}

// The scale each picture of a PDF is drawn at (its pixels over 96 an inch: 1 at its size on
// screen), page by page (from 0), by pdfimages; nothing when it failed.
inline std::optional<std::vector<std::pair<int, double>>> EscalasDasFigurasDoPdf(const std::filesystem::path& pdf) {
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdfimages")),
            {QStringLiteral("-list"), QString::fromStdString(pdf.string())});
    if (!p.waitForFinished(PrazoPdftotextMs) || p.exitCode() != 0) return std::nullopt;
    std::vector<std::pair<int, double>> r;
    std::istringstream linhas(p.readAllStandardOutput().toStdString());
    std::string linha;
    for (int n = 0; std::getline(linhas, linha); ++n) {
        if (n < 2) continue; // the heading and its rule
        std::istringstream campos(linha);
        int pagina = 0;
        std::string ignorado, tipo;
        double xppi = 0;
        campos >> pagina >> ignorado >> tipo;
        if (tipo != "image") continue; // a mask of a picture is not one more picture
        for (int c = 0; c < 9; ++c)
            campos >> ignorado; // width, height, color, comp, bpc, enc, interp, object, ID
        campos >> xppi;
        if (campos && xppi > 0) r.emplace_back(pagina - 1, 96.0 / xppi);
    }
    return r;
}
