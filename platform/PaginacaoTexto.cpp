// Paper: the rich-text document laid out on pages for the print and the paged RTF. Headings,
// a table's header rows and the lines of one item are kept with what follows; the pages are
// measured from the fonts (as the toolkit's layout would break them), and the toolkit's own
// layout of the printed document mends what the measure missed.
#include "PaginacaoTexto.h"

#include "Arquivos.h"
#include "Texto.h"
#include "TextoQt.h"
#include "TextoRicoQt.h"
#include "TextoRicoQtInterno.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

namespace plat {

using namespace interno;

namespace {

// A heading is a block that starts with heading text (a run in a style `titulo` accepts): a
// combination's heading goes on with its load states in body text.
bool BlocoTitulo(const QTextBlock& b, const std::function<bool(int)>& titulo) {
    if (!titulo) return false;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.text().trimmed().isEmpty()) continue;
        return titulo(EstiloTextoDoFormato(f.charFormat()));
    }
    return false;
}

// The page a height falls on. The layout keeps page tops in its own fixed point: a block a hair
// above a page's height starts that page.
int PaginaDe(double y, double altura) {
    return static_cast<int>(std::floor((y + 1.0) / altura));
}

// The page height the layout really breaks at: it keeps lengths in 64ths of a pixel, cut down,
// so its pages run a little shorter than the size asked, by a pixel in a hundred pages. Counting
// pages by the size asked, a heading broken to a page's top would seem to stand at the foot of
// the page before, and the walk would break before it again at every pass.
double AlturaDePagina(double alturaPedida) {
    return std::floor(alturaPedida * 64.0) / 64.0;
}

// A block on the laid-out pages: the top of its box and the top and bottom of its first line.
struct Posicao {
    double Bloco = 0, Topo = 0, Base = 0;
};
Posicao PosicaoDe(QTextDocument& doc, const QTextBlock& b) {
    const QRectF r = doc.documentLayout()->blockBoundingRect(b);
    const QTextLayout* l = b.layout();
    if (!l || l->lineCount() == 0) return {r.top(), r.top(), r.bottom()};
    const QTextLine linha = l->lineAt(0);
    return {r.top(), r.top() + linha.y(), r.top() + linha.y() + linha.height()};
}

// What one layout left down the pages, read once: each block of the document's own flow, and
// each table with the first line of every row (its first column). The toolkit's layout gives the
// block or the table; the paged save's own measure gives the document's item.
struct Peca {
    QTextBlock Bloco; // the toolkit's block, or
    QTextTable* Tabela = nullptr; // its table
    std::size_t Item = 0; // the document's item (our own measure)
    bool EhTabela = false;
    bool Titulo = false; // a heading, or a table holding one
    bool Vazia = false; // a blank line or a rule
    bool VariasLinhas = false;
    bool Figura = false; // a block that holds a picture
    bool AposTabela = false; // a block right after a table (the toolkit gives it no top margin)
    double Topo = 0; // the block's or the table's top
    double TopoLinha = 0, Base = 0; // the block's first line
    double TopoUltima = 0; // the top of the block's last line (our own measure)
    std::vector<Posicao> Linhas; // a table's rows
    bool SoExtremos = false; // Linhas holds the table's first and last rows only
    int Cabecalho = 0; // a table's header rows
    std::vector<bool> Juntas; // by row: tied to the row after it
    // The toolkit's layout: a break that starts a page with the piece (before the block or the
    // table), by row a break before a table's row, and the bottom of the piece's box.
    bool Quebra = false;
    std::vector<bool> QuebraLinha;
    double Fim = 0;
};

// Without `titulo` (no rule to keep), of a table its first and last rows only: reading a row's place
// costs the layout a search of the table.
std::vector<Peca> LerPaginas(QTextDocument& doc, const std::function<bool(int)>& titulo) {
    doc.documentLayout()->documentSize(); // the layout runs lazily; all of it, before reading
    std::vector<Peca> pecas;
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        Peca p;
        if (QTextFrame* f = it.currentFrame()) {
            auto* t = qobject_cast<QTextTable*>(f);
            if (!t) continue;
            p.Tabela = t;
            p.EhTabela = true;
            p.Topo = doc.documentLayout()->frameBoundingRect(t).top();
            for (QTextBlock b = doc.findBlock(t->firstPosition());
                 titulo && b.isValid() && b.position() < t->lastPosition() && !p.Titulo; b = b.next())
                p.Titulo = BlocoTitulo(b, titulo);
            p.SoExtremos = !titulo && t->rows() > 2;
            p.Linhas.reserve(std::size_t(t->rows()));
            for (int l = 0; l < t->rows(); l += p.SoExtremos && l == 0 ? t->rows() - 1 : 1)
                p.Linhas.push_back(PosicaoDe(doc, t->cellAt(l, 0).firstCursorPosition().block()));
            p.Cabecalho = t->format().headerRowCount();
            p.Quebra = t->format().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
            p.Fim = doc.documentLayout()->frameBoundingRect(t).bottom();
            if (titulo) {
                p.QuebraLinha.assign(std::size_t(t->rows()), false);
                for (int l = 1; l < t->rows(); ++l)
                    p.QuebraLinha[std::size_t(l)] = t->cellAt(l - 1, 0).lastCursorPosition().block().blockFormat().pageBreakPolicy() &
                                                    QTextFormat::PageBreak_AlwaysAfter;
            }
            const QVariantList v = t->format().property(PropTabela).toList();
            if (v.size() >= 6)
                for (const QVariant& j : v[5].toList())
                    p.Juntas.push_back(j.toBool());
        } else {
            p.Bloco = it.currentBlock();
            const Posicao pos = PosicaoDe(doc, p.Bloco);
            p.Quebra = p.Bloco.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
            p.Fim = doc.documentLayout()->blockBoundingRect(p.Bloco).bottom();
            p.Topo = pos.Bloco;
            p.TopoLinha = pos.Topo;
            p.Base = pos.Base;
            p.Titulo = BlocoTitulo(p.Bloco, titulo);
            p.Vazia = p.Bloco.text().trimmed().isEmpty();
            p.VariasLinhas = p.Bloco.layout() && p.Bloco.layout()->lineCount() > 1;
            for (auto f = p.Bloco.begin(); !f.atEnd() && !p.Figura; ++f)
                p.Figura = f.fragment().charFormat().isImageFormat();
            p.AposTabela = !pecas.empty() && pecas.back().EhTabela;
        }
        pecas.push_back(std::move(p));
    }
    return pecas;
}

// Whether a table's row stays on the page of the row after it: a header row, or a line of an item
// that goes on in the next.
bool LinhaJunta(const Peca& t, std::size_t l) {
    return l < std::size_t(std::max(0, t.Cabecalho)) || (l < t.Juntas.size() && t.Juntas[l]);
}

// The bottom of the first line of a table's data: its second row (the first holds the headings),
// or the last of the rows its header rows keep on their page (the first item's lines), where one
// page holds them: a heading put on the page of the first line only would part again from a
// table that then starts the next page with its first item.
double PrimeiraLinhaDeDados(const Peca& t, double altura) {
    if (t.Linhas.empty()) return t.Topo;
    std::size_t fim = t.Linhas.size() > 1 ? 1 : 0;
    std::size_t grupo = 0;
    while (grupo + 1 < t.Linhas.size() && LinhaJunta(t, grupo))
        ++grupo;
    if (grupo > fim && t.Linhas[grupo].Topo - t.Linhas[0].Topo < altura / 2) fim = grupo;
    return t.Linhas[fim].Base;
}

// Short lines that may stand between a heading and its table (units, legends).
constexpr int LinhasAteATabela = 4;
// Headings, each under the short lines of the one before, that one heading goes on through.
constexpr int TitulosEncadeados = 8;

// A chain of headings (a heading and those under its blank lines, rules and short lines) and
// what it leads to. The chain goes whole with the first line of that: one break at most, before
// its first heading.
struct Cadeia {
    // The bottom of the line the chain must share its page with (none: nothing follows it), and
    // the piece of that line.
    std::optional<double> Conteudo;
    std::size_t Indice = 0;
    std::size_t Fim = 0; // the chain's last heading
    // The picture the chain leads to (none: npos): with its line, what the chain must share a
    // page with.
    std::size_t Figura = std::size_t(-1);
};

// The chain that starts with the heading `i`. What it must share its page with: blank lines,
// rules and further headings go with it; so do a few one-line paragraphs (units, legends) before
// a table, whose first line of data then counts, or before a sub-heading, whose own line then
// counts; else the first line of the text or picture under it. A picture after those short lines
// ends the chain: the headings go with the lines before it, never with what comes after it.
Cadeia CadeiaDoTitulo(const std::vector<Peca>& pecas, std::size_t i, double altura) {
    Cadeia c;
    c.Fim = i;
    for (int encadeados = 0;; ++encadeados) {
        std::size_t depois = c.Fim + 1;
        while (depois < pecas.size() && !pecas[depois].EhTabela && (pecas[depois].Vazia || pecas[depois].Titulo)) {
            if (pecas[depois].Titulo) c.Fim = depois;
            ++depois;
        }
        if (depois >= pecas.size()) return c;
        c.Conteudo = pecas[depois].Base;
        c.Indice = depois;
        int curtas = 0;
        std::size_t proximo = 0; // a heading the chain goes on from
        for (std::size_t k = depois; k < pecas.size() && !proximo; ++k) {
            const Peca& p = pecas[k];
            if (p.EhTabela) {
                c.Conteudo = PrimeiraLinhaDeDados(p, altura);
                c.Indice = k;
                return c;
            }
            if (p.Vazia) continue;
            if (p.Figura) {
                if (k == depois) c.Figura = k;
                return c;
            }
            if (p.Titulo) {
                if (encadeados >= TitulosEncadeados) return c;
                proximo = k;
            } else if (p.VariasLinhas || ++curtas > LinhasAteATabela) {
                return c;
            }
        }
        if (!proximo) return c;
        c.Fim = proximo;
    }
}

void QuebrarAntesDaTabela(QTextTable& t) {
    QTextTableFormat f = t.format();
    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    t.setFormat(f);
}

void QuebrarAntesDaLinha(QTextTable& t, int linha) {
    if (linha == 0) return QuebrarAntesDaTabela(t);
    // After every cell of the row above (a cell moves on its own): a break before the row itself
    // would come again after the header rows repeated atop the new page, and leave that page empty.
    QTextBlockFormat f;
    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
    for (int c = 0; c < t.columns(); ++c)
        QTextCursor(t.cellAt(linha - 1, c).lastCursorPosition().block()).mergeBlockFormat(f);
}

// One walk down the pieces of one layout: every heading whose text starts on a later page, and
// every run of rows that belong together (the header rows with the first row after them, the
// lines of one item) that a page's foot splits when one page can hold it, gets a break before it.
// A break only pushes what follows to the next page's top, so a running offset places what comes
// after it, up to a piece that a break of the layout already starts its page with: that one starts
// the page after the one the flow stands on, and the offset from there is whole pages. A break that
// parts a chain of headings from what it leads to (where the chain starts its page, or where the
// chain itself goes to the next page) is taken out. The next layout confirms. Returns the faults
// found; each is mended by `quebrar` and `tirar` (the piece, and the row a table breaks before: 0
// for the piece itself) when they are given.
using Quebra = std::function<void(std::size_t peca, int linha)>;
int QuebrarNumaPassada(const std::vector<Peca>& pecas, double altura, double topoPagina, const Quebra& quebrar,
                       const Quebra& tirar) {
    double desvio = 0;
    int faltas = 0;
    // The page of the last line that is not blank: a page that so far holds only blank lines and
    // rules counts as the page's top, since a break there would leave a page of nothing but them.
    int paginaConteudo = -1;
    // What starts at `y` (this layout) now starts the next page's top, `margem` below it.
    const auto empurrar = [&](double y, double margem) {
        desvio = (PaginaDe(y + desvio, altura) + 1) * altura + topoPagina + margem - y;
        ++faltas;
    };
    // The breaks of the layout taken out in this walk.
    std::vector<char> tiradas(pecas.size(), 0);
    const auto quebrada = [&](std::size_t k) { return pecas[k].Quebra && !tiradas[k]; };
    // The offset at a piece (or row) that a break starts its page with, the flow before it ending at
    // `fim` in this layout, `d` the offset there: the toolkit counts whole pages of the flow.
    const auto realinhar = [&](double fim, double d) {
        return (std::floor((fim + d) / altura) - std::floor(fim / altura)) * altura;
    };
    const auto noPedaco = [&](std::size_t k, double d) { return k > 0 && quebrada(k) ? realinhar(pecas[k - 1].Fim, d) : d; };
    std::optional<std::size_t> fimCadeia; // the last heading of the chain walked through
    for (std::size_t i = 0; i < pecas.size(); ++i) {
        const Peca& p = pecas[i];
        desvio = noPedaco(i, desvio);
        // A heading of the chain above goes where its first heading went.
        if (p.Titulo && !(fimCadeia && i <= *fimCadeia)) {
            const Cadeia cadeia = CadeiaDoTitulo(pecas, i, altura);
            fimCadeia = cadeia.Fim;
            const double topo = p.Topo + desvio;
            const int pagina = PaginaDe(topo, altura);
            // A heading that starts its page stays: its text cannot come closer.
            const bool noTopo = topo - pagina * altura < topoPagina + 1.0 || paginaConteudo < pagina;
            if (cadeia.Conteudo) {
                // Where the chain's line stands, past the breaks between the heading and it.
                std::vector<std::size_t> quebras;
                double d = desvio;
                for (std::size_t k = i + 1; k <= cadeia.Indice && k < pecas.size(); ++k) {
                    if (quebrada(k)) quebras.push_back(k);
                    d = noPedaco(k, d);
                }
                if (PaginaDe(*cadeia.Conteudo + d - 2.0, altura) > pagina) {
                    // A break that parts the chain from its line, where without it the line comes
                    // under the chain on this page, is taken out.
                    bool junto = false;
                    if (quebras.size() == 1) {
                        const std::size_t k = quebras.front();
                        const double sem = pecas[k - 1].Fim + desvio + (*cadeia.Conteudo - pecas[k].Topo);
                        junto = PaginaDe(sem - 2.0, altura) == pagina;
                    }
                    if (junto || !noTopo) {
                        for (const std::size_t k : quebras) {
                            if (tirar) tirar(k, 0);
                            tiradas[k] = 1;
                        }
                        if (junto) ++faltas;
                    }
                    // Else the chain starts the next page with what it leads to.
                    if (!junto && !noTopo) {
                        if (quebrar) quebrar(i, 0);
                        empurrar(p.Topo, 0);
                    }
                }
            }
        }
        if (!p.EhTabela) {
            if (!p.Vazia) paginaConteudo = PaginaDe(p.TopoLinha + desvio, altura);
            continue;
        }
        const int cabecalho = p.Cabecalho;
        const auto junta = [&](int l) { return LinhaJunta(p, std::size_t(l)); };
        const int linhas = int(p.Linhas.size());
        // The header rows repeated atop a page, as tall as they stand on the table's first page.
        double alturaCabecalho = 0;
        if (cabecalho > 0 && cabecalho < linhas) {
            const double h = p.Linhas[std::size_t(cabecalho)].Topo - p.Linhas[0].Topo;
            if (h > 0 && h < altura / 2) alturaCabecalho = h;
        }
        for (int inicio = 0; inicio < linhas;) {
            // A row that a break of the layout starts its page with, as a piece that one starts.
            if (inicio > 0 && std::size_t(inicio) < p.QuebraLinha.size() && p.QuebraLinha[std::size_t(inicio)])
                desvio = realinhar(p.Linhas[std::size_t(inicio - 1)].Base, desvio);
            int fim = inicio;
            while (fim + 1 < linhas && junta(fim))
                ++fim;
            if (fim > inicio) {
                const double topo = p.Linhas[std::size_t(inicio)].Topo + desvio,
                             ultima = p.Linhas[std::size_t(fim)].Topo + desvio;
                // A table under nothing but blank lines on its page stays there.
                const bool soBrancos = inicio == 0 && paginaConteudo < PaginaDe(topo, altura);
                if (PaginaDe(topo, altura) != PaginaDe(ultima, altura) && ultima - topo < altura / 2 && !soBrancos) {
                    if (quebrar) quebrar(i, inicio);
                    if (inicio == 0) empurrar(p.Topo, 0);
                    else empurrar(p.Linhas[std::size_t(inicio)].Topo, alturaCabecalho);
                }
            }
            inicio = fim + 1;
        }
        if (!p.Linhas.empty()) paginaConteudo = PaginaDe(p.Linhas.back().Topo + desvio, altura);
    }
    return faltas;
}

// A blank block (an empty line, a rule, the block before a table) that takes no height and draws
// nothing; its break, if it holds one, stays.
bool Anulado(const QTextBlock& b) {
    const QTextBlockFormat f = b.blockFormat();
    return f.lineHeightType() == QTextBlockFormat::FixedHeight && f.lineHeight() == 0;
}
void Anular(const QTextBlock& b) {
    QTextBlockFormat f = b.blockFormat();
    f.clearProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
    f.setLineHeight(0, QTextBlockFormat::FixedHeight);
    f.setTopMargin(0);
    f.setBottomMargin(0);
    QTextCursor(b).setBlockFormat(f);
}

// The block moved down by `quanto` pixels more, by its top margin: where the toolkit's page count
// ran ahead of the layout (below), a break would turn one page too many.
void Descer(const QTextBlock& b, double quanto) {
    QTextBlockFormat f;
    f.setTopMargin(b.blockFormat().topMargin() + quanto);
    QTextCursor(b).mergeBlockFormat(f);
}

// Takes out the break that starts a page with the given piece (a row of a table: the break after
// the row above it). False when there is none.
bool TirarQuebra(const Peca& p, int linha) {
    QTextBlockFormat sem;
    sem.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    if (!p.Tabela) {
        if (!(p.Bloco.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)) return false;
        QTextCursor(p.Bloco).mergeBlockFormat(sem);
        return true;
    }
    if (linha == 0) {
        QTextTableFormat f = p.Tabela->format();
        if (!(f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)) return false;
        f.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        p.Tabela->setFormat(f);
        return true;
    }
    bool tirou = false;
    for (int c = 0; c < p.Tabela->columns(); ++c) {
        const QTextBlock b = p.Tabela->cellAt(linha - 1, c).lastCursorPosition().block();
        if (!(b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)) continue;
        QTextCursor(b).mergeBlockFormat(sem);
        tirou = true;
    }
    return tirou;
}

// What no keep rule is about but paper must not show, found on the layout as it stands:
// - a line painted across a page's foot. A table that ends within a few pixels of a page's foot
//   turns the toolkit's page count while the line after it stays on that page, unmoved, where it
//   runs past the foot and over the edge. Its block starts the next page by a top margin (a break
//   there would turn a page too many), and so does the block before a table whose row is so cut;
// - a page of blank lines and rules alone: they take no height there;
// - a page of nothing, before a break taken over such a turn: the break is taken out.
// Each fault found is mended; returns how many.
int MendarFolhas(const std::vector<Peca>& pecas, double altura, double topoPagina, double baseTexto) {
    int faltas = 0;
    std::vector<char> conteudo, brancos; // by page
    const auto marcar = [](std::vector<char>& v, int pagina) {
        if (pagina < 0) return;
        if (std::size_t(pagina) >= v.size()) v.resize(std::size_t(pagina) + 1, 0);
        v[std::size_t(pagina)] = 1;
    };
    // A line from `topo` to `base` that the page of its top cannot hold, not being that page's first.
    const auto cortada = [&](double topo, double base) {
        const int pagina = PaginaDe(topo, altura);
        return base > (pagina + 1) * altura - baseTexto + 0.5 && topo > pagina * altura + topoPagina + 1.0;
    };
    for (std::size_t i = 0; i < pecas.size(); ++i) {
        const Peca& p = pecas[i];
        if (p.Tabela) {
            // The pages between a table's first and last rows hold its rows.
            if (p.SoExtremos && p.Linhas.size() == 2)
                for (int k = PaginaDe(p.Linhas[0].Topo, altura); k < PaginaDe(p.Linhas[1].Topo, altura); ++k)
                    marcar(conteudo, k);
            for (std::size_t l = 0; l < p.Linhas.size(); ++l) {
                marcar(conteudo, PaginaDe(p.Linhas[l].Topo, altura));
                if (!cortada(p.Linhas[l].Topo, p.Linhas[l].Base)) continue;
                const int cabecalho = std::max(0, p.Cabecalho);
                const int linha = p.SoExtremos && l > 0 ? p.Tabela->rows() - 1 : int(l);
                if (linha > cabecalho) {
                    QuebrarAntesDaLinha(*p.Tabela, linha);
                } else if (i > 0 && !pecas[i - 1].Tabela && !pecas[i - 1].AposTabela) {
                    Descer(pecas[i - 1].Bloco, (PaginaDe(p.Linhas[l].Topo, altura) + 1) * altura + topoPagina -
                                                   p.Linhas[l].Topo);
                } else {
                    continue;
                }
                ++faltas;
                break;
            }
            continue;
        }
        const QTextLayout* l = p.Bloco.layout();
        if (p.Vazia || !l || l->lineCount() == 0) {
            marcar(brancos, PaginaDe(p.TopoLinha, altura));
            continue;
        }
        const double y = p.Topo; // the block's box
        bool cortado = false;
        for (int k = 0; k < l->lineCount(); ++k) {
            const QTextLine linha = l->lineAt(k);
            marcar(conteudo, PaginaDe(y + linha.y(), altura));
            cortado = cortado || cortada(y + linha.y(), y + linha.y() + linha.height());
        }
        if (cortado && !p.AposTabela) {
            Descer(p.Bloco, (PaginaDe(p.TopoLinha, altura) + 1) * altura + topoPagina - p.TopoLinha);
            ++faltas;
        }
    }
    if (faltas) return faltas; // the pages change; the next layout is read again
    const std::size_t paginas = std::max(conteudo.size(), brancos.size());
    conteudo.resize(paginas, 0);
    brancos.resize(paginas, 0);
    for (std::size_t pagina = 0; pagina < paginas; ++pagina) {
        if (conteudo[pagina]) continue;
        if (brancos[pagina]) {
            for (const Peca& p : pecas)
                if (!p.Tabela && p.Vazia && std::size_t(PaginaDe(p.TopoLinha, altura)) == pagina && !Anulado(p.Bloco)) {
                    Anular(p.Bloco);
                    ++faltas;
                }
            continue;
        }
        // Nothing at all: what starts the next page was broken to it.
        for (const Peca& p : pecas) {
            const double topo = p.Tabela ? (p.Linhas.empty() ? p.Topo : p.Linhas.back().Topo) : p.TopoLinha;
            if (std::size_t(std::max(0, PaginaDe(topo, altura))) <= pagina) continue;
            int linha = 0;
            if (p.Tabela)
                while (std::size_t(linha) < p.Linhas.size() &&
                       std::size_t(std::max(0, PaginaDe(p.Linhas[std::size_t(linha)].Topo, altura))) <= pagina)
                    ++linha;
            if (p.SoExtremos && linha > 0) linha = p.Tabela->rows() - 1;
            faltas += TirarQuebra(p, linha);
            break;
        }
    }
    return faltas;
}

// Walks that a document's breaks are placed in before its layout is taken as it stands.
constexpr int PassadasMaximas = 8;

// The breaks placed pass by pass (each a layout and one walk) until a layout shows no fault; the
// pieces of that last layout. Past the passes allowed, the layout stands as it is, all of its
// text there, and the faults it keeps are counted in `faltas`.
std::vector<Peca> Paginar(QTextDocument& doc, const std::function<bool(int)>& titulo, int* faltas = nullptr) {
    const double altura = AlturaDePagina(doc.pageSize().height());
    if (faltas) *faltas = 0;
    if (!(altura > 0)) return {};
    const QTextFrameFormat raiz = doc.rootFrame()->frameFormat();
    const double topoPagina = raiz.topMargin() + raiz.border() + raiz.padding();
    const double baseTexto = raiz.bottomMargin() + raiz.border() + raiz.padding();
    for (int passada = 0;; ++passada) {
        std::vector<Peca> pecas = LerPaginas(doc, titulo);
        const bool quebrar = passada < PassadasMaximas;
        // The formats change in one edit, so that the document is laid out once after them.
        QTextCursor edicao(&doc);
        edicao.beginEditBlock();
        // The faults of paper itself first; the keep rules walk a layout that has none.
        int n = quebrar ? MendarFolhas(pecas, altura, topoPagina, baseTexto) : 0;
        if (n == 0 && titulo)
            n = QuebrarNumaPassada(
                pecas, altura, topoPagina,
                quebrar ? Quebra([&](std::size_t i, int linha) {
                    const Peca& p = pecas[i];
                    if (p.Tabela) {
                        QuebrarAntesDaLinha(*p.Tabela, linha);
                        return;
                    }
                    QTextBlockFormat f;
                    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                    QTextCursor(p.Bloco).mergeBlockFormat(f);
                })
                        : Quebra(),
                quebrar ? Quebra([&](std::size_t i, int linha) { TirarQuebra(pecas[i], linha); }) : Quebra());
        edicao.endEditBlock();
        if (n == 0 || !quebrar) {
            if (faltas) *faltas = n;
            return pecas;
        }
    }
}

// The toolkit paints on each page the last line of a paragraph that stands wholly above that
// page: paper clips it away, but a PDF keeps its text there, where a reader or a search finds
// the line twice. A paragraph whose lines go on to another page (`pecas`, of the last layout) is
// split where each page starts, its parts standing where its lines stood.
void PartirNasPaginas(QTextDocument& doc, const std::vector<Peca>& pecas) {
    const double altura = AlturaDePagina(doc.pageSize().height());
    if (!(altura > 0)) return;
    std::vector<int> cortes; // the document's positions where a paragraph's page starts
    for (const Peca& p : pecas) {
        if (p.EhTabela || !p.VariasLinhas) continue;
        const QTextLayout* l = p.Bloco.layout();
        if (!l) continue;
        const double y = doc.documentLayout()->blockBoundingRect(p.Bloco).top();
        int pagina = PaginaDe(y + l->lineAt(0).y(), altura);
        for (int k = 1; k < l->lineCount(); ++k) {
            const QTextLine linha = l->lineAt(k);
            const int esta = PaginaDe(y + linha.y(), altura);
            if (esta == pagina) continue;
            pagina = esta;
            cortes.push_back(p.Bloco.position() + linha.textStart());
        }
    }
    if (cortes.empty()) return;
    QTextCursor edicao(&doc);
    edicao.beginEditBlock();
    for (auto it = cortes.rbegin(); it != cortes.rend(); ++it) {
        QTextCursor c(&doc);
        c.setPosition(*it);
        const QTextBlockFormat antes = c.blockFormat();
        // The part that goes on: no margin, indent or break of the paragraph's start; the part
        // before it keeps no margin under it.
        QTextBlockFormat depois = antes;
        depois.setTopMargin(0);
        depois.setTextIndent(0);
        depois.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        QTextBlockFormat primeira = antes;
        primeira.setBottomMargin(0);
        c.setBlockFormat(primeira);
        c.insertBlock(depois, c.charFormat());
    }
    edicao.endEditBlock();
}

} // namespace

bool ManterTitulosComOSeguinte(QTextDocument& doc, const std::function<bool(int)>& titulo) {
    int faltas = 0;
    Paginar(doc, titulo, &faltas);
    return faltas == 0;
}

namespace {

// The right edge of the widest table, picture or line of the laid-out document.
double LarguraOcupada(QTextDocument& doc) {
    doc.documentLayout()->documentSize(); // the whole layout, not only what was asked for so far
    double direita = 0;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        direita = std::max(direita, doc.documentLayout()->frameBoundingRect(f).right());
    // A line's own extent: a picture wider than the page does not wrap.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextLayout* l = b.layout();
        if (!l || QTextCursor(b).currentTable()) continue;
        const double esquerda = doc.documentLayout()->blockBoundingRect(b).left();
        for (int k = 0; k < l->lineCount(); ++k)
            direita = std::max(direita, esquerda + l->lineAt(k).naturalTextRect().right());
    }
    return direita;
}

} // namespace

namespace {
// Each table as paper takes it (a row per line, under its header).
// `empilhadas`, when given, marks (by item) the tables whose lines stood stacked in one row.
DocumentoRico NoPapel(const DocumentoRico& doc, std::vector<bool>* empilhadas = nullptr) {
    DocumentoRico papel = doc;
    if (empilhadas) empilhadas->assign(papel.Itens.size(), false);
    for (std::size_t k = 0; k < papel.Itens.size(); ++k)
        if (auto* t = std::get_if<Tabela>(&papel.Itens[k])) {
            const int antes = t->Linhas;
            *t = TabelaNoPapel(*t);
            if (empilhadas) (*empilhadas)[k] = antes == 2 && t->Linhas != 2;
        }
    return papel;
}
} // namespace


namespace {

// ---- Pages measured from the fonts ---------------------------------------------------------------
// The paged save lays its pages out itself: the toolkit's layout of a report of tens of thousands
// of rows costs a hundred times writing it, most of it in the table layout. Each style's line is as
// tall as the toolkit's text layout makes it, a text as wide as its characters' advances, and the
// tables keep the toolkit's geometry (collapsed borders, no spacing), so that the pages come out
// as the toolkit's own layout of the document would break them.

// Between the block before a table and its first row's padding, and after its last row's border.
constexpr double MargemTabela = 3.5;
// Between two rows, beyond their paddings; also what a cell's text width loses beyond its padding.
constexpr double EntreLinhas = 3;
// Atop a page a table goes on to, above the header rows repeated there (beyond the padding and
// twice the border).
constexpr double TopoContinuacao = 1.5;
// The toolkit counts a table's pages to a little past where the block after it starts: a table
// that ends within this of a page's foot turns its page count, but not the lines after it, which
// then stand unmoved at that foot, over the page's edge, and a break among them turns a page
// too many. What starts the next page there is moved to it by a margin, not a break.
constexpr double FaixaAposTabela = MargemTabela + 1;

// Every picture of an item (a picture, a paragraph's runs, a table's cells): `funcao` takes its
// width and height.
template <class Item, class Funcao>
void ParaCadaFigura(Item& item, Funcao&& funcao) {
    const auto noParagrafo = [&](auto& p) {
        for (auto& t : p.Trechos)
            if (t.Figura()) funcao(t.Largura, t.Altura);
    };
    if (auto* p = std::get_if<Paragrafo>(&item)) noParagrafo(*p);
    else if (auto* f = std::get_if<Figura>(&item)) funcao(f->Largura, f->Altura);
    else if (auto* t = std::get_if<Tabela>(&item))
        for (auto& c : t->Celulas)
            for (auto& p : c.Paragrafos)
                noParagrafo(p);
}

// The pictures of an item drawn at `escala` of their size, whole pixels.
void EscalarFiguras(ItemDocumento& item, double escala) {
    ParaCadaFigura(item, [escala](int& largura, int& altura) {
        largura = std::max(1, int(std::floor(largura * escala)));
        altura = std::max(1, int(std::floor(altura * escala)));
    });
}

// The least a picture that a chain of headings leads to is made, where the chain and the picture
// share a page only so: half its size. The charts' labels, 7 to 8 points as drawn, stay at 4
// points at least, which paper still shows sharp; smaller, the picture keeps its size on a page
// after the chain.
constexpr double EscalaMinimaFigura = 0.5;

// A text style's line, as the toolkit lays it out, and its characters' advances (by byte).
struct MedidaEstilo {
    QTextCharFormat Formato;
    // The document's layout counts a line's leading and steps down by whole pixels: a line is as
    // tall as its ascent, descent and leading, rounded up.
    double Altura = 0, Ascendente = 0, Descendente = 0, Entrelinha = 0;
    double MeioX = 0; // half the font's x-height (its whole pixels)
    std::array<double, 256> Avancos{};
};

class PapelMedido {
public:
    // Pages `altura` tall whose text runs from `topo` below a page's top to `base` above its foot.
    // `empilhadas` (by item): tables whose body lines are laid out stacked in one row on each page,
    // as the screen shows them, not a row each.
    PapelMedido(const DocumentoRico& doc, double largura, double altura, double topo, double base,
                const std::function<bool(int)>& titulo, const std::vector<bool>* empilhadas = nullptr)
        : doc_(doc), largura_(largura), altura_(altura), topo_(topo), base_(base) {
        QTextDocument padrao;
        padrao_ = Medir(QTextCharFormat(), padrao.defaultFont());
        int atual = -1; // the style the next block takes its empty line's height from (none: the default font)
        const auto vazia = [&](int estilo) { return Estilo(estilo).Altura; };
        for (std::size_t k = 0; k < doc.Itens.size(); ++k) {
            const ItemDocumento& item = doc.Itens[k];
            Peca p;
            p.Item = k;
            Medidas m;
            const bool aposTabela = !pecas_.empty() && pecas_.back().EhTabela;
            if (const auto* par = std::get_if<Paragrafo>(&item)) {
                m.Sobreposto = aposTabela && par->Trechos.empty();
                p.Titulo = ParagrafoTitulo(*par, titulo);
                p.Figura = TemFigura(*par);
                p.Vazia = Aparar(par->Texto()).empty() && !p.Figura;
                if (par->Trechos.empty()) m.Alturas.push_back(vazia(atual));
                else m.Alturas = Linhas(*par, largura_ - RecuoDe(par->Estilo));
                atual = par->Trechos.empty() ? 0 : UltimoEstilo(*par, atual);
                p.VariasLinhas = m.Alturas.size() > 1;
            } else if (std::holds_alternative<Regua>(item)) {
                m.Sobreposto = aposTabela;
                p.Vazia = true;
                m.Alturas.push_back(vazia(atual));
            } else if (const auto* f = std::get_if<Figura>(&item)) {
                p.Figura = true;
                m.Alturas.push_back(f->Altura); // a line of the picture alone: no text's descent under it
            } else if (const auto* t = std::get_if<Tabela>(&item)) {
                if (t->Linhas <= 0) continue;
                p.EhTabela = true;
                p.Cabecalho = std::clamp(t->LinhasCabecalho, 0, t->Linhas);
                p.Juntas = t->JuntaComSeguinte;
                m.Preenchimento = t->Preenchimento;
                m.Suporte = vazia(atual);
                m.Empilhada = empilhadas && k < empilhadas->size() && (*empilhadas)[k];
                m.Borda = t->LarguraBordaCelula;
                m.Alturas.assign(std::size_t(t->Linhas), 0.0);
                // Columns of no given width share what the others leave of the page.
                std::vector<double> larguras(std::size_t(t->Colunas));
                double fixas = 0;
                int livres = 0;
                for (int c = 0; c < t->Colunas; ++c) {
                    larguras[std::size_t(c)] = t->LarguraColuna(c);
                    fixas += std::max(0.0, larguras[std::size_t(c)]);
                    livres += larguras[std::size_t(c)] <= 0;
                }
                for (double& w : larguras)
                    if (w <= 0) w = std::max(0.0, largura_ - fixas) / livres;
                for (int l = 0; l < t->Linhas; ++l)
                    for (int c = 0; c < t->Colunas; ++c) {
                        const Celula& cel = t->Em(l, c);
                        const double largura = larguras[std::size_t(c)] - 2.0 * t->Preenchimento - EntreLinhas;
                        double h = 0;
                        int estilo = atual; // an empty cell's line: the style the table went in with
                        for (const Paragrafo& par : cel.Paragrafos) {
                            if (!p.Titulo) p.Titulo = ParagrafoTitulo(par, titulo);
                            if (par.Trechos.empty()) h += vazia(estilo);
                            else
                                for (const double a : Linhas(par, largura - RecuoDe(par.Estilo)))
                                    h += a;
                            estilo = UltimoEstilo(par, estilo);
                        }
                        if (cel.Paragrafos.empty()) h = vazia(atual);
                        m.Alturas[std::size_t(l)] = std::max(m.Alturas[std::size_t(l)], h);
                    }
                p.Linhas.resize(std::size_t(t->Linhas));
            } else {
                continue; // a checkpoint takes no room
            }
            pecas_.push_back(std::move(p));
            medidas_.push_back(std::move(m));
        }
    }

    std::vector<Peca>& Pecas() { return pecas_; }
    // The breaks the last layout took where what follows would have stood on the page: (item, row).
    const std::vector<InicioPagina>& Forcadas() const { return forcadas_; }
    // By piece: a blank line or rule that the document ends with, left out since it would stand
    // alone on the last page.
    const std::vector<bool>& Descartadas() const { return descartadas_; }
    // By piece (none past the last given): the scale its pictures are drawn at, so that a chain
    // of headings shares their page (FiguraSobACadeia).
    const std::vector<double>& Escalas() const { return escalas_; }
    // What starts a page right after a table that ends within FaixaAposTabela of the page's foot,
    // with how far down it goes (below): an item (row 0), or the piece of a table whose lines are
    // stacked that goes on from the row given.
    const std::vector<std::pair<InicioPagina, double>>& Empurradas() const { return empurradas_; }

    // Every piece placed down the pages, as the toolkit would place them: a line or a row that a
    // page's foot would cut starts the next page, a table's header rows repeated above it. With
    // `regras`, in the same walk: a heading whose text, table data or sub-heading would start a
    // later page starts that page itself, and the rows that belong together (a table's header rows
    // with its first item, the lines of one item) start the next page when its foot would part them
    // and one page can hold them. Each break is decided where the layout stands, so none is left
    // behind by one placed before it.
    void Dispor(bool regras) {
        forcadas_.clear();
        empurradas_.clear();
        descartadas_.assign(pecas_.size(), false);
        for (Medidas& m : medidas_)
            m.QuebraAntes.clear();
        regras_ = regras;
        paginaConteudo_ = -1;
        naFaixa_ = false;
        double y = topo_;
        std::optional<std::size_t> fimCadeia; // the last heading of the chain walked through
        for (std::size_t i = 0; i < pecas_.size(); ++i) {
            // A chain of headings is broken once at most, before its first heading; the headings
            // under it go where it went.
            if (regras && pecas_[i].Titulo && !medidas_[i].Sobreposto && !(fimCadeia && i <= *fimCadeia)) {
                Cadeia cadeia = Encadear(i, y);
                fimCadeia = cadeia.Fim;
                if (cadeia.Figura < pecas_.size() && FiguraSobACadeia(i, cadeia.Figura, y)) cadeia = Encadear(i, y);
                const double topo = pecas_[i].Topo;
                if (!TopoDaPagina(y) && !TopoDaPagina(topo) && cadeia.Conteudo &&
                    PaginaDe(*cadeia.Conteudo - 2.0, altura_) > PaginaDe(topo, altura_))
                    Quebrar(i, 0);
            }
            y = Colocar(i, y, -1, true);
            // What stands in the table's foot leaves the table where it ended.
            if (pecas_[i].EhTabela) naFaixa_ = y > FimPagina(y) - FaixaAposTabela && y <= FimPagina(y);
            else if (!medidas_[i].Sobreposto) naFaixa_ = false;
        }
        // The blank lines and rules the document ends with, past the page of its last text, would
        // fill a page of their own.
        for (std::size_t i = pecas_.size(); i-- > 0 && pecas_[i].Vazia && !pecas_[i].Figura && !pecas_[i].EhTabela;)
            descartadas_[i] = Pagina(pecas_[i].Topo) > paginaConteudo_;
    }

private:
    // The chain of headings that starts with `i`, with what it leads to laid out from `y` as they
    // stand.
    Cadeia Encadear(std::size_t i, double y) {
        // Enough of what follows for CadeiaDoTitulo: up to a table's first item, or its lines.
        constexpr std::size_t Alcance = 2 + (LinhasAteATabela + 3) * (TitulosEncadeados + 1);
        const int conteudo = paginaConteudo_;
        double yy = y;
        for (std::size_t k = i; k < pecas_.size() && k < i + Alcance; ++k) {
            const Peca& p = pecas_[k];
            yy = Colocar(k, yy, p.EhTabela ? LinhasDoPrimeiroItem(k) : -1, false);
            if (p.EhTabela) break;
        }
        paginaConteudo_ = conteudo;
        return CadeiaDoTitulo(pecas_, i, altura_);
    }

    // The picture `f` that the chain of headings from `i` leads to, made as small as the room
    // under the chain on a page of its own (or on this page, where the chain cannot leave it),
    // when it is taller than that room and no smaller than EscalaMinimaFigura of its size there.
    // True when it was made smaller.
    bool FiguraSobACadeia(std::size_t i, std::size_t f, double y) {
        const int conteudo = paginaConteudo_;
        const double inicio = TopoDaPagina(y) ? y : ProximaPagina(y);
        double yy = inicio;
        for (std::size_t k = i; k < f; ++k)
            yy = Colocar(k, yy, -1, false);
        paginaConteudo_ = conteudo;
        // A line that the toolkit lays out a pixel taller than measured would still start the next
        // page.
        constexpr double Folga = 3;
        const double espaco = FimPagina(inicio) - yy - Folga;
        const std::vector<double>& alturas = medidas_[f].Alturas;
        if (Pagina(yy) != Pagina(inicio) || alturas.empty() || alturas.front() <= espaco + Folga) return false;
        const ItemDocumento& item = doc_.Itens[pecas_[f].Item];
        double maior = 0; // the tallest picture of the line
        ParaCadaFigura(item, [&maior](int, int alto) { maior = std::max(maior, double(alto)); });
        if (!(maior > 0)) return false;
        // The line's height beside its pictures (a text's descent) stays; the pictures take the rest.
        for (double escala = (espaco - (alturas.front() - maior)) / maior; escala >= EscalaMinimaFigura;
             escala -= 1 / maior) {
            ItemDocumento menor = item;
            EscalarFiguras(menor, escala);
            std::vector<double> novas = AlturasDe(menor);
            if (novas.empty() || novas.front() > espaco) continue;
            medidas_[f].Alturas = std::move(novas);
            escalas_.resize(pecas_.size(), 1.0);
            escalas_[f] = escala;
            return true;
        }
        return false;
    }

    // The heights of the lines of a paragraph or picture.
    std::vector<double> AlturasDe(const ItemDocumento& item) {
        if (const auto* f = std::get_if<Figura>(&item)) return {double(f->Altura)};
        if (const auto* par = std::get_if<Paragrafo>(&item)) return Linhas(*par, largura_ - RecuoDe(par->Estilo));
        return {};
    }

    // The rows a table's header keeps on its page: up to the end of its first item.
    int LinhasDoPrimeiroItem(std::size_t i) const {
        const Peca& t = pecas_[i];
        std::size_t grupo = 0;
        while (grupo + 1 < t.Linhas.size() && LinhaJunta(t, grupo))
            ++grupo;
        return int(std::max<std::size_t>(grupo, 1)) + 1;
    }

    // A break before the piece's row (0: before the piece).
    void Quebrar(std::size_t peca, int linha) {
        std::vector<bool>& q = medidas_[peca].QuebraAntes;
        if (q.size() <= std::size_t(linha)) q.resize(std::size_t(linha) + 1, false);
        q[std::size_t(linha)] = true;
    }

    // The piece `i` placed from `y` (a table's first `linhas` rows only, when not negative); the
    // height after it. `definitiva`: the breaks it takes are the document's.
    double Colocar(std::size_t i, double y, int linhasMax, bool definitiva) {
        Peca& p = pecas_[i];
        const Medidas& m = medidas_[i];
        const auto quebra = [&](int l) { return std::size_t(l) < m.QuebraAntes.size() && m.QuebraAntes[std::size_t(l)]; };
        // A break before the piece, where it would start on this page: a line that the page's foot
        // would cut starts the next page anyway (and a break there would leave a page empty).
        const double primeira = p.EhTabela ? m.Suporte : m.Alturas.empty() ? 0 : m.Alturas.front();
        if (quebra(0) && !TopoDaPagina(y) && y + primeira <= FimPagina(y)) {
            y = ProximaPagina(y);
            if (definitiva) forcadas_.push_back({p.Item, 0});
        }
        if (m.Sobreposto) {
            const double h = m.Alturas.empty() ? 0 : m.Alturas.front();
            p.Topo = p.TopoLinha = p.TopoUltima = y - h;
            p.Base = y;
            return y;
        }
        // Where the page turns before it, the piece starts the next page; after a table in the
        // toolkit's blind band, by a margin over it.
        const auto virar = [&](double de) {
            const double para = ProximaPagina(de);
            if (definitiva && naFaixa_) empurradas_.push_back({{p.Item, 0}, para - de});
            return para;
        };
        if (!p.EhTabela) {
            for (std::size_t k = 0; k < m.Alturas.size(); ++k) {
                const double h = m.Alturas[k];
                if (y + h > FimPagina(y) && !NoTopo(y)) y = k == 0 ? virar(y) : ProximaPagina(y);
                if (k == 0) {
                    p.Topo = p.TopoLinha = y;
                    p.Base = y + h;
                }
                p.TopoUltima = y;
                y += h;
            }
            if ((!p.Vazia || p.Figura) && !m.Alturas.empty()) paginaConteudo_ = Pagina(y - m.Alturas.back());
            return y;
        }
        const double pad = m.Preenchimento, borda = m.Borda;
        const int linhas = linhasMax < 0 ? int(m.Alturas.size()) : std::min(linhasMax, int(m.Alturas.size()));
        const auto passo = [&](int l) {
            return m.Alturas[std::size_t(l)] + (m.Empilhada && l >= p.Cabecalho ? 0 : 2 * pad + EntreLinhas);
        };
        double cabecalho = 0;
        for (int l = 0; l < p.Cabecalho && l < int(m.Alturas.size()); ++l)
            cabecalho += passo(l);
        // Room a row needs below its text: its padding and border, and the table's foot.
        const auto cabe = [&](double topo, int l, double pagina) {
            return topo + m.Alturas[std::size_t(l)] + pad + borda + MargemTabela <= pagina;
        };
        // The empty block before the table: the table starts where its line does.
        if (y + m.Suporte > FimPagina(y) && !NoTopo(y)) y = virar(y);
        double inicio = y, fimPagina = FimPagina(y);
        // Rows under nothing but blank lines on their page stay there, as at its top.
        bool tabelaNoTopo = NoTopo(y), primeiraPagina = true, soBrancos = TopoDaPagina(y);
        double topo = inicio + MargemTabela + pad + borda;
        int fimDoGrupo = -1; // the last row of the group being placed
        for (int l = 0; l < linhas; ++l) {
            if (l > 0) topo += passo(l - 1);
            bool forcada = l > 0 && quebra(l);
            // Rows that start a page stay there, however tall (a moved row is not measured again).
            const bool sozinha = primeiraPagina && tabelaNoTopo && l <= p.Cabecalho;
            const bool cabia = cabe(topo, l, fimPagina);
            if (regras_ && l > fimDoGrupo) {
                // A group of rows that belong together, at its first row: when the page's foot would
                // part it and one page can hold it, it starts the next page.
                int fim = l;
                while (fim + 1 < int(m.Alturas.size()) && LinhaJunta(p, std::size_t(fim)))
                    ++fim;
                fimDoGrupo = fim;
                double ultima = topo;
                for (int k = l; k < fim; ++k)
                    ultima += passo(k);
                if (fim > l && ultima - topo < altura_ / 2 && !cabe(ultima, fim, fimPagina) && cabia &&
                    !(l == 0 ? soBrancos : sozinha)) {
                    if (l == 0) {
                        // The table itself starts the next page.
                        if (definitiva) {
                            Quebrar(i, 0);
                            if (y + m.Suporte <= FimPagina(y)) forcadas_.push_back({p.Item, 0});
                        }
                        y = ProximaPagina(y);
                        inicio = y;
                        fimPagina = FimPagina(y);
                        tabelaNoTopo = true;
                        topo = inicio + MargemTabela + pad + borda;
                        p.Linhas[0] = {topo, topo, topo + m.Alturas[0]};
                        continue;
                    }
                    if (definitiva) Quebrar(i, l);
                    forcada = true;
                }
            }
            if (forcada && cabia && definitiva) forcadas_.push_back({p.Item, l});
            if (forcada || (!cabia && !sozinha)) {
                const double pagina = fimPagina + base_ + topo_, fimAnterior = fimPagina;
                fimPagina = FimPagina(pagina);
                if (l <= p.Cabecalho && !forcada) {
                    // Header rows with no row under them on the page: the table starts the next.
                    inicio = pagina;
                    tabelaNoTopo = true;
                    topo = inicio + MargemTabela + pad + borda;
                    for (int k = 0; k < l; ++k) {
                        p.Linhas[std::size_t(k)] = {topo, topo, topo + m.Alturas[std::size_t(k)]};
                        topo += passo(k);
                    }
                } else if (m.Empilhada) {
                    // The lines go on in a table of their own that a break starts on the next page,
                    // under its own header rows. After a piece that ends in the toolkit's blind band,
                    // a margin moves it there instead: a break would turn a page too many.
                    const double fim = topo + pad + borda + MargemTabela; // the piece above
                    if (definitiva && !forcada && fim > fimAnterior - FaixaAposTabela)
                        empurradas_.push_back({{p.Item, l}, pagina - fim});
                    topo = pagina + MargemTabela + pad + borda + cabecalho;
                    primeiraPagina = false;
                } else {
                    topo = pagina + TopoContinuacao + pad + 2 * borda + (l >= p.Cabecalho ? cabecalho : 0) +
                           (forcada ? 2 * pad + EntreLinhas : 0);
                    primeiraPagina = false;
                }
            }
            p.Linhas[std::size_t(l)] = {topo, topo, topo + m.Alturas[std::size_t(l)]};
        }
        p.Topo = p.Linhas.empty() ? inicio : p.Linhas[0].Topo;
        if (linhas > 0) paginaConteudo_ = Pagina(p.Linhas[std::size_t(linhas - 1)].Topo);
        return linhas > 0 ? topo + m.Alturas[std::size_t(linhas - 1)] + pad + borda + MargemTabela : inicio;
    }

private:
    struct Medidas {
        std::vector<double> Alturas; // a block's lines, a table's rows' text
        int Preenchimento = 0, Borda = 0;
        double Suporte = 0; // the line of the empty block the toolkit keeps before a table
        bool Sobreposto = false; // an empty block right after a table: it stands in the table's foot
        bool Empilhada = false; // body lines stacked in one row on each page, under the header rows
        std::vector<bool> QuebraAntes; // by row (0: the piece)
    };

    int Pagina(double y) const { return static_cast<int>(std::floor(y / altura_)); }
    double FimPagina(double y) const { return (Pagina(y) + 1) * altura_ - base_; }
    double ProximaPagina(double y) const { return (Pagina(y) + 1) * altura_ + topo_; }
    bool NoTopo(double y) const { return y - Pagina(y) * altura_ < topo_ + 1.0; }
    // At the page's top, or under nothing but blank lines and rules on it: a break there would
    // leave a page of nothing but them.
    bool TopoDaPagina(double y) const { return NoTopo(y) || paginaConteudo_ < Pagina(y); }

    static MedidaEstilo Medir(const QTextCharFormat& formato, const QFont& fonte) {
        MedidaEstilo e;
        e.Formato = formato;
        QTextLayout l(QStringLiteral("X"), fonte);
        l.beginLayout();
        QTextLine linha = l.createLine();
        linha.setLeadingIncluded(true);
        linha.setLineWidth(1e6);
        l.endLayout();
        e.Altura = std::ceil(linha.height());
        e.Ascendente = linha.ascent();
        e.Descendente = linha.descent();
        e.Entrelinha = std::max(0.0, linha.leading());
        e.MeioX = QFontMetrics(fonte).xHeight() / 2.0;
        const QFontMetricsF fm(fonte);
        for (int c = 32; c < 256; ++c) {
            const char ch = char(c);
            const QString q = AnsiParaQString(std::string_view(&ch, 1));
            e.Avancos[std::size_t(c)] = q.isEmpty() ? 0 : fm.horizontalAdvance(q);
        }
        return e;
    }

    const MedidaEstilo& Estilo(int estilo) {
        if (estilo < 0 || std::size_t(estilo) >= doc_.EstilosTexto.size()) return padrao_;
        if (estilos_.size() < doc_.EstilosTexto.size()) estilos_.resize(doc_.EstilosTexto.size());
        auto& e = estilos_[std::size_t(estilo)];
        if (!e) {
            const QTextCharFormat f = FormatoEstiloTexto(doc_, estilo);
            e = std::make_unique<MedidaEstilo>(Medir(f, f.font()));
        }
        return *e;
    }

    double RecuoDe(int estilo) const {
        return estilo >= 0 && std::size_t(estilo) < doc_.EstilosParagrafo.size()
                   ? doc_.EstilosParagrafo[std::size_t(estilo)].RecuoEsquerdo
                   : 0;
    }

    static bool TemFigura(const Paragrafo& p) {
        return std::any_of(p.Trechos.begin(), p.Trechos.end(), [](const Trecho& t) { return t.Figura(); });
    }
    // The style the cursor keeps after the paragraph: its last run's.
    static int UltimoEstilo(const Paragrafo& p, int antes) {
        for (auto it = p.Trechos.rbegin(); it != p.Trechos.rend(); ++it)
            if (!it->Figura()) return it->Estilo;
        return antes;
    }
    static bool ParagrafoTitulo(const Paragrafo& p, const std::function<bool(int)>& titulo) {
        if (!titulo) return false;
        for (const Trecho& t : p.Trechos) {
            if (t.Figura()) return false;
            if (Aparar(t.Texto).empty()) continue;
            return titulo(t.Estilo);
        }
        return false;
    }

    // The heights of a paragraph's lines at `largura`. A paragraph of one line (the values of a
    // table) is measured from its characters' advances; one that wraps or breaks its line is laid
    // out by the toolkit.
    std::vector<double> Linhas(const Paragrafo& p, double largura) {
        // The line reaches up to its highest ascent with its leading and down to its lowest descent.
        double w = 0, topo = 0, descendente = 0;
        bool uma = true;
        for (const Trecho& t : p.Trechos) {
            if (t.Figura()) {
                w += t.Largura;
                // A centred picture's middle stands a quarter of the x-height (of the document's font)
                // above the base line.
                const double h = t.Altura, x = t.CentroVertical ? padrao_.MeioX : h;
                topo = std::max(topo, (h + x) / 2);
                descendente = std::max(descendente, (h - x) / 2);
                continue;
            }
            const MedidaEstilo& e = Estilo(t.Estilo);
            topo = std::max(topo, e.Ascendente + e.Entrelinha);
            descendente = std::max(descendente, e.Descendente);
            for (const char ch : t.Texto) {
                if (ch == '\n') uma = false;
                w += e.Avancos[static_cast<unsigned char>(ch)];
            }
        }
        if (uma && w <= largura - 0.5) return {std::ceil(topo + descendente)};
        return LinhasDispostas(p, largura);
    }

    std::vector<double> LinhasDispostas(const Paragrafo& p, double largura) {
        QString texto;
        QList<QTextLayout::FormatRange> formatos;
        for (const Trecho& t : p.Trechos) {
            if (t.Figura()) continue;
            QTextLayout::FormatRange f;
            f.start = int(texto.size());
            texto += AnsiParaQString(t.Texto).replace(QLatin1Char('\n'), QChar::LineSeparator);
            f.length = int(texto.size()) - f.start;
            f.format = Estilo(t.Estilo).Formato;
            formatos.append(f);
        }
        QTextLayout l(texto, formatos.isEmpty() ? padrao_.Formato.font() : formatos.front().format.font());
        l.setFormats(formatos);
        QTextOption o;
        o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        l.setTextOption(o);
        l.beginLayout();
        std::vector<double> alturas;
        for (QTextLine linha = l.createLine(); linha.isValid(); linha = l.createLine()) {
            linha.setLeadingIncluded(true);
            linha.setLineWidth(std::max(1.0, largura));
            alturas.push_back(std::ceil(linha.height()));
        }
        l.endLayout();
        if (alturas.empty()) alturas.push_back(padrao_.Altura);
        return alturas;
    }

    const DocumentoRico& doc_;
    double largura_, altura_, topo_, base_;
    MedidaEstilo padrao_;
    std::vector<std::unique_ptr<MedidaEstilo>> estilos_;
    std::vector<Peca> pecas_;
    std::vector<Medidas> medidas_;
    std::vector<InicioPagina> forcadas_;
    std::vector<bool> descartadas_;
    std::vector<double> escalas_;
    std::vector<std::pair<InicioPagina, double>> empurradas_;
    bool regras_ = false;
    int paginaConteudo_ = -1; // the page of the last piece placed that is not blank
    bool naFaixa_ = false; // the last piece placed is a table that ends in the toolkit's blind band
};

} // namespace

namespace {

// The pages of a document for paper (its tables a row per line), laid out from the fonts'
// measures: where each starts, and what the layout did beside placing.
struct PaginasDoPapel {
    std::vector<InicioPagina> Inicios;
    // The pages that start where what starts them would have stood on the page before (the rest
    // start as a line or a row that the page's foot would cut).
    std::vector<InicioPagina> Forcadas;
    std::vector<bool> Descartados; // by item: a blank line or rule left out at the end
    std::vector<double> Margens; // by item: moved down to the next page's top by so much
    // The pieces of tables with stacked lines (item, first row) so moved, in the document's order.
    std::vector<std::pair<InicioPagina, double>> MargensDePecas;
    // By item: the pictures drawn smaller (at that scale) to share their page with the chain of
    // headings that leads to them.
    std::vector<std::pair<std::size_t, double>> Escalas;
};

// The document's pictures drawn at the scales its pages took.
void EscalarFiguras(DocumentoRico& papel, const PaginasDoPapel& medidas) {
    for (const auto& [item, escala] : medidas.Escalas)
        EscalarFiguras(papel.Itens[item], escala);
}

// The pages laid out on pages of `pagina` (pixels) whose text runs `margem` below a page's top and
// above its foot; with `titulo`, headings and tied rows kept with what follows.
PaginasDoPapel PaginasMedidas(const DocumentoRico& papel, QSizeF pagina, double margem,
                              const std::function<bool(int)>& titulo, const std::vector<bool>* empilhadas = nullptr) {
    PaginasDoPapel r;
    r.Descartados.assign(papel.Itens.size(), false);
    r.Margens.assign(papel.Itens.size(), 0.0);
    const double altura = AlturaDePagina(pagina.height());
    if (!(altura > 2 * margem + 1)) return r;
    PapelMedido medido(papel, pagina.width(), altura, margem, margem, titulo, empilhadas);
    medido.Dispor(bool(titulo));
    int atual = 0;
    const auto em = [&](double y, std::size_t item, int linha) {
        const int p = PaginaDe(y, altura);
        if (p > atual) r.Inicios.push_back({item, linha});
        atual = std::max(atual, p);
    };
    const std::vector<Peca>& pecas = medido.Pecas();
    for (std::size_t i = 0; i < pecas.size(); ++i) {
        const Peca& p = pecas[i];
        if (medido.Descartadas()[i]) {
            r.Descartados[p.Item] = true;
            continue;
        }
        if (!p.EhTabela) {
            em(p.TopoLinha, p.Item, 0);
            // A paragraph whose lines go on to the next page takes that page on with them: what
            // follows it there does not start another.
            atual = std::max(atual, PaginaDe(p.TopoUltima, altura));
        }
        for (std::size_t l = 0; l < p.Linhas.size(); ++l)
            em(p.Linhas[l].Topo, p.Item, int(l));
    }
    r.Forcadas = medido.Forcadas();
    for (const auto& [inicio, margemItem] : medido.Empurradas()) {
        if (inicio.Linha == 0) r.Margens[inicio.Item] = margemItem;
        else r.MargensDePecas.emplace_back(inicio, margemItem);
    }
    for (std::size_t i = 0; i < medido.Escalas().size(); ++i)
        if (medido.Escalas()[i] != 1.0) r.Escalas.emplace_back(pecas[i].Item, medido.Escalas()[i]);
    return r;
}

// The document without what its pages left out, the items of `paginas` (and `manter`, by item)
// renumbered to match.
DocumentoRico SemDescartados(DocumentoRico papel, const PaginasDoPapel& medidas, std::vector<InicioPagina>& paginas,
                             std::vector<bool>* manter) {
    if (std::find(medidas.Descartados.begin(), medidas.Descartados.end(), true) == medidas.Descartados.end())
        return papel;
    std::vector<std::size_t> novo(papel.Itens.size());
    DocumentoRico r;
    r.EstilosTexto = std::move(papel.EstilosTexto);
    r.EstilosParagrafo = std::move(papel.EstilosParagrafo);
    std::vector<bool> mantidos;
    for (std::size_t k = 0; k < papel.Itens.size(); ++k) {
        novo[k] = r.Itens.size();
        if (k < medidas.Descartados.size() && medidas.Descartados[k]) continue;
        r.Itens.push_back(std::move(papel.Itens[k]));
        if (manter && k < manter->size()) mantidos.push_back((*manter)[k]);
    }
    for (InicioPagina& p : paginas)
        p.Item = novo[p.Item];
    if (manter) *manter = std::move(mantidos);
    return r;
}

// The paper document with each table cut where its pages start, each piece after the first under
// the header rows again and the grid closed at a piece's foot and opened at its head, as the
// saved file has it; the pieces of a table marked in `empilhadas` hold their lines stacked in one
// row, as the screen shows them. `quebra` (by item of the result) marks what starts a page.
DocumentoRico CortarEmPaginas(DocumentoRico papel, const PaginasDoPapel& medidas, const std::vector<bool>& empilhadas,
                             std::vector<bool>& quebra, std::vector<double>& margens) {
    const std::vector<InicioPagina>& paginas = medidas.Inicios;
    const std::vector<InicioPagina>& forcadas = medidas.Forcadas;
    margens.clear();
    const auto forcada = [&](std::size_t item, int linha) {
        return std::find(forcadas.begin(), forcadas.end(), InicioPagina{item, linha}) != forcadas.end();
    };
    DocumentoRico r;
    r.EstilosTexto = papel.EstilosTexto;
    r.EstilosParagrafo = papel.EstilosParagrafo;
    quebra.clear();
    // The margin of the piece of a table with stacked lines that goes on from row `linha` (asked in
    // the document's order).
    std::size_t movida = 0;
    const auto margemDaPeca = [&](std::size_t item, int linha) {
        const auto& m = medidas.MargensDePecas;
        const auto antes = [&](const InicioPagina& a) { return a.Item < item || (a.Item == item && a.Linha < linha); };
        while (movida < m.size() && antes(m[movida].first))
            ++movida;
        return movida < m.size() && m[movida].first == InicioPagina{item, linha} ? m[movida].second : 0.0;
    };
    std::size_t j = 0;
    for (std::size_t k = 0; k < papel.Itens.size(); ++k) {
        std::vector<int> linhas; // the rows that start a page (0: the item itself)
        while (j < paginas.size() && paginas[j].Item < k)
            ++j;
        for (; j < paginas.size() && paginas[j].Item == k; ++j)
            linhas.push_back(paginas[j].Linha);
        if (k < medidas.Descartados.size() && medidas.Descartados[k]) continue;
        const bool antes = forcada(k, 0);
        const double margem = k < medidas.Margens.size() ? medidas.Margens[k] : 0.0;
        auto* t = std::get_if<Tabela>(&papel.Itens[k]);
        if (!t || t->Linhas <= 0) {
            r.Itens.push_back(std::move(papel.Itens[k]));
            quebra.push_back(antes);
            margens.push_back(margem);
            continue;
        }
        const int cabecalho = std::clamp(t->LinhasCabecalho, 0, t->Linhas);
        std::vector<int> inicios{0};
        for (const int l : linhas)
            if (l > cabecalho && l < t->Linhas && l > inicios.back()) inicios.push_back(l);
        const bool empilhada = k < empilhadas.size() && empilhadas[k] && cabecalho < t->Linhas;
        if (inicios.size() == 1 && !empilhada) {
            r.Itens.push_back(std::move(papel.Itens[k]));
            quebra.push_back(antes);
            margens.push_back(margem);
            continue;
        }
        // A piece of the table of `linhas` rows, with the table's own looks and header rows.
        const auto peca = [t, cabecalho](int linhas) {
            Tabela p(linhas, t->Colunas);
            p.LarguraPreferida = t->LarguraPreferida;
            p.Preenchimento = t->Preenchimento;
            p.LarguraBordaCelula = t->LarguraBordaCelula;
            p.CorBorda = t->CorBorda;
            p.LinhasCabecalho = cabecalho;
            return p;
        };
        for (std::size_t n = 0; n < inicios.size(); ++n) {
            const int de = inicios[n], ate = n + 1 < inicios.size() ? inicios[std::size_t(n + 1)] : t->Linhas;
            if (empilhada) {
                // The header rows, then a row holding the page's lines. Each page's piece is a table
                // of its own that starts the page: one table over many pages would cost the toolkit,
                // at each page it paints, a look at every page the table spans.
                Tabela p = peca(cabecalho + 1);
                const int primeira = std::max(de, cabecalho);
                for (int c = 0; c < t->Colunas; ++c) {
                    for (int l = 0; l < cabecalho; ++l)
                        p.Em(l, c) = t->Em(l, c);
                    Celula& cel = p.Em(cabecalho, c);
                    const Celula& modelo = t->Em(primeira, c);
                    cel.LarguraPreferida = modelo.LarguraPreferida;
                    cel.BordaEsquerda = modelo.BordaEsquerda;
                    cel.BordaDireita = modelo.BordaDireita;
                    cel.BordaTopo = n > 0 || modelo.BordaTopo;
                    cel.BordaBase = ate < t->Linhas || t->Em(ate - 1, c).BordaBase;
                    for (int l = primeira; l < ate; ++l)
                        for (Paragrafo& par : t->Em(l, c).Paragrafos)
                            cel.Paragrafos.push_back(std::move(par));
                }
                r.Itens.emplace_back(std::move(p));
                // A piece moved to its page by a margin takes no break.
                const double margemPeca = n > 0 ? margemDaPeca(k, de) : margem;
                quebra.push_back(n > 0 ? !(margemPeca > 0) : antes);
                margens.push_back(margemPeca);
                continue;
            }
            const int repetidas = de > 0 ? cabecalho : 0;
            Tabela p = peca(repetidas + ate - de);
            p.JuntaComSeguinte.assign(std::size_t(p.Linhas), false);
            for (int l = 0; l < p.Linhas; ++l) {
                const int origem = l < repetidas ? l : de + l - repetidas;
                p.JuntaComSeguinte[std::size_t(l)] = t->Junta(origem);
                for (int c = 0; c < t->Colunas; ++c) {
                    Celula& cel = p.Em(l, c);
                    // The header rows go on to every piece; the other rows to one.
                    cel = origem < cabecalho ? t->Em(origem, c) : std::move(t->Em(origem, c));
                    if (l == repetidas && de > 0) cel.BordaTopo = true;
                    if (l + 1 == p.Linhas && ate < t->Linhas) cel.BordaBase = true;
                }
            }
            r.Itens.emplace_back(std::move(p));
            quebra.push_back(n > 0 ? forcada(k, de) : antes);
            margens.push_back(n > 0 ? 0.0 : margem);
        }
    }
    return r;
}

// The right edge of the widest table, picture or line of a document for paper on `pagina`: each
// table laid out with its first rows only (its columns are fixed), the rest as it is.
double LarguraOcupada(const DocumentoRico& papel, QSizeF pagina) {
    DocumentoRico amostra;
    amostra.EstilosTexto = papel.EstilosTexto;
    amostra.EstilosParagrafo = papel.EstilosParagrafo;
    for (const ItemDocumento& item : papel.Itens) {
        const auto* t = std::get_if<Tabela>(&item);
        if (!t || t->Linhas <= 3) {
            amostra.Itens.push_back(item);
            continue;
        }
        Tabela inicio(3, t->Colunas);
        inicio.LarguraPreferida = t->LarguraPreferida;
        inicio.Preenchimento = t->Preenchimento;
        inicio.LarguraBordaCelula = t->LarguraBordaCelula;
        inicio.Celulas.assign(t->Celulas.begin(), t->Celulas.begin() + 3 * t->Colunas);
        amostra.Itens.emplace_back(std::move(inicio));
    }
    QTextDocument texto;
    texto.setUndoRedoEnabled(false);
    PreencherQTextDocument(amostra, texto);
    texto.setDocumentMargin(0);
    texto.setPageSize(pagina);
    return LarguraOcupada(texto);
}

// Every picture taller than `altura` pixels made that tall, its width in proportion: a line or
// a table's row holding it would otherwise stand taller than the page and be cut at its foot.
void FigurasNaAltura(DocumentoRico& papel, double altura) {
    for (ItemDocumento& item : papel.Itens)
        ParaCadaFigura(item, [altura](int& largura, int& alto) {
            if (alto <= altura || alto <= 0) return;
            const double fator = altura / alto;
            largura = std::max(1, int(std::floor(largura * fator)));
            alto = std::max(1, int(std::floor(altura)));
        });
}

} // namespace

std::unique_ptr<QTextDocument> DocumentoEmPaginas(const DocumentoRico& doc, QSizeF paginaMm,
                                                  const std::function<bool(int)>& titulo) {
    constexpr double MargemVerticalPagina = 4;
    constexpr double PxPorMm = 96.0 / 25.4;
    std::vector<bool> empilhadas;
    DocumentoRico papel = NoPapel(doc, &empilhadas);
    // The blank lines and rules a document ends with show nothing on paper, and one that the last
    // page's foot pushes on would print a sheet of its own.
    for (std::size_t k = papel.Itens.size(); k-- > 0;) {
        const ItemDocumento& i = papel.Itens[k];
        if (std::holds_alternative<PontoControle>(i)) continue;
        const auto* par = std::get_if<Paragrafo>(&i);
        const bool branco = std::holds_alternative<Regua>(i) ||
                            (par && Aparar(par->Texto()).empty() &&
                             std::none_of(par->Trechos.begin(), par->Trechos.end(), [](const Trecho& t) { return t.Figura(); }));
        if (!branco) break;
        papel.Itens.erase(papel.Itens.begin() + std::ptrdiff_t(k));
    }
    // After each table, an empty line: the toolkit lays it in the table's foot, where it takes no
    // room, and the block after it then takes a top margin, which the toolkit does not give to the
    // block right after a table (see FaixaAposTabela).
    {
        std::vector<ItemDocumento> itens;
        std::vector<bool> pilhas;
        itens.reserve(papel.Itens.size());
        for (std::size_t k = 0; k < papel.Itens.size(); ++k) {
            const auto* t = std::get_if<Tabela>(&papel.Itens[k]);
            const auto* depois = k + 1 < papel.Itens.size() ? std::get_if<Paragrafo>(&papel.Itens[k + 1]) : nullptr;
            const bool branco = t && t->Linhas > 0 && k + 1 < papel.Itens.size() && !(depois && depois->Trechos.empty());
            itens.push_back(std::move(papel.Itens[k]));
            pilhas.push_back(k < empilhadas.size() && empilhadas[k]);
            if (branco) {
                itens.emplace_back(Paragrafo{});
                pilhas.push_back(false);
            }
        }
        papel.Itens = std::move(itens);
        empilhadas = std::move(pilhas);
    }
    QSizeF pagina = paginaMm * PxPorMm;
    // A table wider than the paper would lose its last columns at the margin, and narrowing its
    // columns would wrap its numbers: the whole document is laid out on a larger page instead,
    // which printing scales down to the paper.
    const double largura = LarguraOcupada(papel, pagina);
    if (pagina.width() > 0 && largura > pagina.width()) pagina *= largura / pagina.width();
    // The toolkit breaks its pages at the height it keeps (64ths of a pixel, cut down), but prints
    // page n from n times the height it was given: a height between its 64ths would print every page
    // a little higher than the one before, by a line in a few thousand pages. It also paints a table
    // from the whole pixel above its top, so a table that starts a page would stand higher or lower
    // on each page by a part of a pixel as n times the height falls between pixels. The page grows
    // to a whole pixel, its width alike: printing scales both the same, and nothing that fitted the
    // page's width loses room.
    if (const double inteira = std::ceil(pagina.height()); inteira > pagina.height())
        pagina = QSizeF(pagina.width() * inteira / pagina.height(), inteira);
    // A picture fits a page's height, with room for the line's descent and a table cell's padding
    // and borders around it.
    FigurasNaAltura(papel, pagina.height() - 2 * MargemVerticalPagina - 16);
    // With its headings kept, the pages are placed from the fonts' measures and each table cut where
    // its pages start, a report's table with its lines stacked in one row as the screen shows them:
    // the toolkit lays out and paints a row per line several times slower. The breaks the keep rules
    // took go into the document; its other pages start where the toolkit's own layout starts them,
    // as the measure does.
    // What the measure moves down to a page by a margin is so moved.
    std::vector<bool> quebra;
    std::vector<double> margens;
    if (titulo) {
        const PaginasDoPapel medidas = PaginasMedidas(papel, pagina, MargemVerticalPagina, titulo, &empilhadas);
        EscalarFiguras(papel, medidas);
        papel = CortarEmPaginas(std::move(papel), medidas, empilhadas, quebra, margens);
    }
    auto texto = std::make_unique<QTextDocument>();
    texto->setUndoRedoEnabled(false);
    PreencherQTextDocument(papel, *texto);
    texto->setDocumentMargin(0);
    // A little air at the top and foot of every page: a line that starts a page would otherwise
    // reach into the foot of the page before with its accents.
    QTextFrameFormat raiz = texto->rootFrame()->frameFormat();
    raiz.setTopMargin(MargemVerticalPagina);
    raiz.setBottomMargin(MargemVerticalPagina);
    texto->rootFrame()->setFrameFormat(raiz);
    texto->setPageSize(pagina);
    if (!titulo) {
        // The plain pages keep no heading, but print no line over a page's edge, and no page of blank
        // lines alone.
        PartirNasPaginas(*texto, Paginar(*texto, nullptr));
        return texto;
    }
    // The breaks and margins: before a paragraph, or before the empty block the toolkit keeps before
    // a table.
    std::size_t item = 0;
    const auto proximo = [&](bool tabela) -> std::size_t {
        while (item < papel.Itens.size()) {
            const ItemDocumento& i = papel.Itens[item++];
            if (std::holds_alternative<PontoControle>(i)) continue;
            const auto* t = std::get_if<Tabela>(&i);
            if (t && t->Linhas <= 0) continue;
            if (bool(t) == tabela) return item - 1;
            return papel.Itens.size(); // not the order the document was filled in: nothing to place
        }
        return papel.Itens.size();
    };
    QTextBlockFormat antes;
    antes.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    for (auto it = texto->rootFrame()->begin(); !it.atEnd(); ++it) {
        if (it.currentFrame()) continue;
        const QTextBlock b = it.currentBlock();
        const std::size_t k = proximo(b.blockFormat().hasProperty(PropSuporte));
        if (k < quebra.size() && quebra[k]) QTextCursor(b).mergeBlockFormat(antes);
        if (k < margens.size() && margens[k] > 0) {
            QTextBlockFormat f;
            f.setTopMargin(margens[k]);
            QTextCursor(b).mergeBlockFormat(f);
        }
    }
    // What the measure missed, the toolkit's own layout mends.
    PartirNasPaginas(*texto, Paginar(*texto, titulo));
    return texto;
}

std::string GravarRtfEmPaginas(const DocumentoRico& doc, const std::function<bool(int)>& titulo) {
    // Our pages are a little shorter than the file's, so that a reader whose lines are a little
    // taller than ours still finds room for each page before the break we wrote.
    constexpr double Reserva = 0.97;
    DocumentoRico papel = NoPapel(doc);
    // The empty lines the document ends with hold nothing, and a reader that fits a page's last
    // lines where our measure did not (a long word wrapped its own way) would turn a page for them
    // alone.
    for (std::size_t k = papel.Itens.size(); k-- > 0;) {
        if (std::holds_alternative<PontoControle>(papel.Itens[k])) continue;
        const auto* par = std::get_if<Paragrafo>(&papel.Itens[k]);
        if (!par || !Aparar(par->Texto()).empty() ||
            std::any_of(par->Trechos.begin(), par->Trechos.end(), [](const Trecho& t) { return t.Figura(); }))
            break;
        papel.Itens.erase(papel.Itens.begin() + std::ptrdiff_t(k));
    }
    for (ItemDocumento& item : papel.Itens)
        if (auto* t = std::get_if<Tabela>(&item)) AjustarTabelaALargura(papel, *t, LarguraUtilPaginaRtf);
    std::vector<bool> manter = titulo ? TitulosComOSeguinte(papel, titulo) : std::vector<bool>{};
    const PaginasDoPapel medidas =
        PaginasMedidas(papel, QSizeF(LarguraUtilPaginaRtf, AlturaUtilPaginaRtf * Reserva), 0, titulo);
    // A blank line or rule the document ends with would start the file's last page alone.
    std::vector<InicioPagina> paginas = medidas.Inicios;
    EscalarFiguras(papel, medidas);
    papel = SemDescartados(std::move(papel), medidas, paginas, titulo ? &manter : nullptr);
    return GravarRtf(papel, manter, paginas);
}

bool SalvarRtfEmPaginas(std::string_view caminhoAnsi, const DocumentoRico& doc,
                        const std::function<bool(int)>& titulo) {
    GravacaoSegura g(caminhoAnsi);
    return g.Aberto() && g.Escrever(GravarRtfEmPaginas(doc, titulo)) && g.Confirmar();
}

} // namespace plat
