#pragma once
// Reports whose end a test lands at a page's foot: the ends the reports write, after a heading
// and as many body lines as needed, over a picture a few pixels tall that moves the end down a
// pixel at a time.
#include "TextoRico.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <functional>
#include <string>
#include <vector>

// A report's ends as the reports write them, each with the word "chave" in the line or table row
// that a layout lands at a page's foot: a table then a blank line, the total and a closing blank
// line; a table, a blank line and a heading (with and without rules) over the next table; a
// heading or another table right after a table; text right after a table; a last line and blank
// lines after it; a blank line over a heading; a heading itself; a table of stacked lines (the
// analysis reports'), and a table in 6 points (the cm/kgf design report's).
struct CaudaRelatorio {
    const char* nome;
    std::function<void(plat::DocumentoRico&)> escrever;
};

inline plat::Tabela TabelaDoRelatorio(int linhas, int estilo, bool empilhada) {
    // A table of the design report (a row per line under its header row), or one of the analysis
    // reports (its lines stacked in the one row under the header).
    plat::Tabela t(empilhada ? 2 : 1 + linhas, 3);
    t.LinhasCabecalho = empilhada ? 0 : 1;
    t.JuntaComSeguinte.assign(std::size_t(t.Linhas), false);
    for (int c = 0; c < 3; ++c) {
        t.Em(0, c).LarguraPreferida = 100;
        t.Em(0, c).Paragrafos.push_back({1, {{c == 0 ? "Grupo" : "Peso(kgf)", 1}}});
        for (int l = 1; l <= linhas; ++l) {
            const std::string v = c > 0 ? "123.45" : l == linhas ? "chave" : "g" + std::to_string(l);
            t.Em(empilhada ? 1 : l, c).Paragrafos.push_back({2, {{v, estilo}}});
        }
    }
    return t;
}

inline std::vector<CaudaRelatorio> CaudasDeRelatorio() {
    using D = plat::DocumentoRico;
    const auto secao = [](D& d, bool reguas) {
        d.AdicionarParagrafo("");
        if (reguas) d.AdicionarRegua();
        d.AdicionarParagrafo("3. QUADRO DE QUANTITATIVOS", 3);
        if (reguas) d.AdicionarRegua();
        d.AdicionarParagrafo("");
        d.AdicionarParagrafo("Unidades: kN-m");
        d.AdicionarParagrafo("");
        d.AdicionarTabela(TabelaDoRelatorio(8, 0, false));
    };
    const auto total = [](D& d) {
        d.AdicionarParagrafo("");
        d.AdicionarParagrafo("Peso Total: 1234.5 kgf");
        d.AdicionarParagrafo("");
    };
    return {
        {"tabela e total", [=](D& d) { d.AdicionarTabela(TabelaDoRelatorio(6, 0, false)); total(d); }},
        {"tabela e titulo", [=](D& d) { d.AdicionarTabela(TabelaDoRelatorio(6, 0, false)); secao(d, false); }},
        {"tabela e titulo entre reguas", [=](D& d) { d.AdicionarTabela(TabelaDoRelatorio(6, 0, false)); secao(d, true); }},
        {"titulo logo apos a tabela",
         [=](D& d) {
             d.AdicionarTabela(TabelaDoRelatorio(6, 0, false));
             d.AdicionarParagrafo("3. CONECTORES", 3);
             d.AdicionarParagrafo("");
             d.AdicionarTabela(TabelaDoRelatorio(8, 0, false));
         }},
        {"tabela apos tabela",
         [=](D& d) {
             d.AdicionarTabela(TabelaDoRelatorio(6, 0, false));
             d.AdicionarTabela(TabelaDoRelatorio(4, 0, false));
             d.AdicionarParagrafo("fim");
         }},
        {"texto logo apos a tabela",
         [=](D& d) {
             d.AdicionarTabela(TabelaDoRelatorio(6, 0, false));
             d.AdicionarParagrafo("Peso Total: 1234.5 kgf");
             for (int k = 0; k < 20; ++k)
                 d.AdicionarParagrafo("depois " + std::to_string(k));
         }},
        {"ultima linha",
         [=](D& d) {
             d.AdicionarParagrafo("Peso Total: chave");
             d.AdicionarParagrafo("");
             d.AdicionarParagrafo("");
         }},
        {"branco sobre titulo",
         [=](D& d) {
             d.AdicionarParagrafo("chave");
             secao(d, false);
         }},
        {"titulo no pe",
         [=](D& d) {
             d.AdicionarParagrafo("");
             d.AdicionarParagrafo("2. chave", 3);
             d.AdicionarParagrafo("");
             for (int k = 0; k < 20; ++k)
                 d.AdicionarParagrafo("depois " + std::to_string(k));
         }},
        {"tabela empilhada", [=](D& d) { d.AdicionarTabela(TabelaDoRelatorio(6, 0, true)); secao(d, true); total(d); }},
        {"tabela em 6 pontos", [=](D& d) { d.AdicionarTabela(TabelaDoRelatorio(6, 6, false)); total(d); }},
        {"tabela e regua", [=](D& d) { d.AdicionarTabela(TabelaDoRelatorio(6, 0, false)); d.AdicionarRegua(); }},
    };
}

// A report of a heading, `linhas` body lines over a picture `espaco` pixels tall (0: none) and the
// given end: the picture moves the end down a pixel at a time.
inline plat::DocumentoRico RelatorioComCauda(const CaudaRelatorio& cauda, int linhas, int espaco) {
    plat::DocumentoRico d = plat::DocumentoRelatorio(8);
    d.EstilosTexto.push_back({"Pequeno", "Tahoma", 6, 0});
    d.AdicionarRegua();
    d.AdicionarParagrafo("Quelmar 3D / DIMENSIONAMENTO", 2, 1);
    if (espaco > 0) {
        QImage img(10, espaco, QImage::Format_RGB32);
        img.fill(Qt::white);
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        d.AdicionarFigura({png.toStdString(), 10, espaco, plat::Alinhar::Esquerda});
    }
    for (int k = 0; k < linhas; ++k)
        d.AdicionarParagrafo("linha " + std::to_string(k));
    cauda.escrever(d);
    return d;
}
