/*
 * Works on rich documents: building them, fitting tables to a width, reading and writing the
 * binary .rvf form, deciding which items stay with the next one, and editing styles. A
 * DocumentoRico holds style sheets plus items, and paragraphs and runs point to styles by
 * position, so the order of the sheets is part of the data. Escritor and Leitor are the two halves
 * of one byte layout and must change together. EscritorRvf produces the same bytes as GravarRvf
 * piece by piece: the style sheet is encoded first, items gather in a buffer that may drain into a
 * file, and Salvar sets the item count last.
 */
#include "TextoRico.h"

#include "Arquivos.h"
#include "Texto.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <sys/types.h>

namespace plat {

std::string Paragrafo::Texto() const {
    std::string s;
    for (const auto& t : Trechos)
        s += t.Texto;
    return s;
}

Tabela::Tabela(const Tabela&) = default;
// The default move takes the cells but merely copies the two counts, so a moved-from table may
// claim rows it no longer holds; assign to it before using it again.
Tabela::Tabela(Tabela&&) noexcept = default;
Tabela& Tabela::operator=(const Tabela&) = default;
Tabela& Tabela::operator=(Tabela&&) noexcept = default;
Tabela::~Tabela() = default;

Tabela::Tabela(int linhas, int colunas)
    : Linhas(linhas), Colunas(colunas), Celulas(std::size_t(linhas > 0 && colunas > 0 ? linhas * colunas : 0)) {
    // A size with a zero or negative side gives no cells, and both counts drop to 0 together:
    // Tabela(0, 5) is a 0 x 0 table. LerRvf relies on this, as it refuses a table with just one
    // side at zero.
    if (Celulas.empty()) Linhas = Colunas = 0;
}

// The first row that gives a positive width speaks for the whole column; later rows are not
// compared. 0 means that no row gives one, and AjustarTabelaALargura then picks a width itself.
int Tabela::LarguraColuna(int coluna) const {
    for (int l = 0; l < Linhas; ++l)
        if (Em(l, coluna).LarguraPreferida > 0) return Em(l, coluna).LarguraPreferida;
    return 0;
}

void DocumentoRico::AdicionarParagrafo(std::string texto, int estiloTexto, int estiloParagrafo) {
    Paragrafo p;
    p.Estilo = estiloParagrafo;
    // An empty text leaves a paragraph without runs, which still stands as a blank line.
    if (!texto.empty()) p.Trechos.push_back({std::move(texto), estiloTexto});
    Itens.emplace_back(std::move(p));
}

void DocumentoRico::AcrescentarFigura(std::string png, int largura, int altura, bool centroVertical) {
    // After a picture item the new one goes beside it: that picture becomes the line's first run.
    if (!Itens.empty() && std::holds_alternative<Figura>(Itens.back())) {
        // The picture is moved out before Itens.back() is assigned, because that assignment
        // destroys the item it lives in.
        Figura f = std::move(std::get<Figura>(Itens.back()));
        Trecho t;
        t.Png = std::move(f.Png);
        t.Largura = f.Largura, t.Altura = f.Altura;
        Itens.back() = Paragrafo{0, {std::move(t)}};
    }
    // After a table, a rule, a bookmark or nothing at all there is no line to join, so a new
    // paragraph is opened for the picture.
    if (Itens.empty() || !std::holds_alternative<Paragrafo>(Itens.back())) Itens.emplace_back(Paragrafo{});
    Trecho t;
    t.Png = std::move(png);
    t.Largura = largura, t.Altura = altura;
    t.CentroVertical = centroVertical;
    std::get<Paragrafo>(Itens.back()).Trechos.push_back(std::move(t));
}

void DocumentoRico::AcrescentarTexto(std::string texto, int estiloTexto) {
    // The paragraph is opened even when the text is empty, so the call leaves a paragraph at the
    // end of the document in either case.
    if (Itens.empty() || !std::holds_alternative<Paragrafo>(Itens.back())) Itens.emplace_back(Paragrafo{});
    auto& p = std::get<Paragrafo>(Itens.back());
    if (!texto.empty()) p.Trechos.push_back({std::move(texto), estiloTexto});
}

// Turns a table of one heading row and one body row, whose cells hold their lines as parallel
// paragraphs, into a table with a row for each line. With 3 paragraphs in each body cell the
// result has 4 rows. A table of another shape comes back as a plain copy.
Tabela TabelaNoPapel(const Tabela& t) {
    if (t.Linhas != 2 || t.Colunas <= 0) return t;
    const std::size_t n = t.Em(1, 0).Paragrafos.size();
    // Line k of one column belongs with line k of the others, so columns with unequal counts
    // cannot be split without pairing the wrong lines.
    for (int c = 0; c < t.Colunas; ++c)
        if (t.Em(1, c).Paragrafos.size() != n) return t;
    if (n < 2) return t;
    Tabela r(1 + int(n), t.Colunas);
    r.LarguraPreferida = t.LarguraPreferida;
    r.Preenchimento = t.Preenchimento;
    r.LarguraBordaCelula = t.LarguraBordaCelula;
    r.CorBorda = t.CorBorda;
    // Row 0 was the heading row of the old shape and stays one even if the table declared no
    // heading rows.
    r.LinhasCabecalho = std::max(t.LinhasCabecalho, 1);
    for (int c = 0; c < t.Colunas; ++c) {
        r.Em(0, c) = t.Em(0, c);
        const Celula& corpo = t.Em(1, c);
        for (std::size_t k = 0; k < n; ++k) {
            Celula& cel = r.Em(1 + int(k), c);
            cel.LarguraPreferida = corpo.LarguraPreferida;
            cel.BordaEsquerda = corpo.BordaEsquerda;
            cel.BordaDireita = corpo.BordaDireita;
            // The lines of one cell had no rule between them.
            cel.BordaTopo = k == 0 && corpo.BordaTopo;
            // The old cell's bottom border belongs under its last line: with n = 3 that is k = 2,
            // while k = 0 alone takes the top border.
            cel.BordaBase = k + 1 == n && corpo.BordaBase;
            cel.Paragrafos.push_back(corpo.Paragrafos[k]);
        }
    }
    return r;
}

namespace {

// A text style like `base` at another size: found in the sheet or added to it.
int EstiloTextoNoTamanho(DocumentoRico& doc, int base, int pontos) {
    // An index outside the sheet is handed back unchanged, so the caller may store the answer
    // without checking it.
    if (base < 0 || std::size_t(base) >= doc.EstilosTexto.size()) return base;
    EstiloTexto e = doc.EstilosTexto[std::size_t(base)];
    if (e.Tamanho == pontos) return base;
    e.Tamanho = pontos;
    // The size joins the name, as in "Texto 7", but the search below compares appearance alone, so
    // an equal style under another name is reused. A style added here keeps the Padrao flag of its
    // base, and RemoverEstilosSemUso treats it accordingly.
    e.Nome += " " + std::to_string(pontos);
    for (std::size_t k = 0; k < doc.EstilosTexto.size(); ++k)
        if (MesmaAparencia(doc.EstilosTexto[k], e)) return int(k);
    doc.EstilosTexto.push_back(std::move(e));
    return int(doc.EstilosTexto.size() - 1);
}

int TamanhoEstilo(const DocumentoRico& doc, int estilo) {
    // An index outside the sheet counts as size 8, the size LarguraTexto also falls back to.
    return estilo >= 0 && std::size_t(estilo) < doc.EstilosTexto.size() ? doc.EstilosTexto[std::size_t(estilo)].Tamanho
                                                                          : 8;
}

// The width a paragraph's text needs with every size `menos` points smaller (not below 6); with
// `quebra`, its widest word.
double LarguraParagrafo(const DocumentoRico& doc, const Paragrafo& p, int menos, bool quebra) {
    // `atual` is carried from one run to the next, so a word that changes style halfway is
    // measured whole; `maior` keeps the widest piece closed so far.
    double maior = 0, atual = 0;
    for (const Trecho& t : p.Trechos) {
        if (t.Figura()) {
            atual += t.Largura;
            continue;
        }
        const int pontos = std::max(6, TamanhoEstilo(doc, t.Estilo) - menos);
        const bool negrito = t.Estilo >= 0 && std::size_t(t.Estilo) < doc.EstilosTexto.size() &&
                             doc.EstilosTexto[std::size_t(t.Estilo)].Negrito;
        std::size_t i = 0;
        // The test is <= so that the piece after the last space is measured too. For "ab cd" with
        // `quebra`, i goes 0, 3, 6: the pieces are [0,2) and [3,5), and 6 > 5 ends the loop.
        // Without `quebra` one pass takes the whole text.
        while (i <= t.Texto.size()) {
            const std::size_t f = quebra ? std::min(t.Texto.find(' ', i), t.Texto.size()) : t.Texto.size();
            atual += LarguraTexto(std::string_view(t.Texto).substr(i, f - i), pontos, negrito);
            // Only a space closes a word. The end of the run does not, since the next run may go
            // on with the same word.
            if (f < t.Texto.size()) {
                maior = std::max(maior, atual);
                atual = 0;
            }
            i = f + 1;
        }
    }
    return std::max(maior, atual);
}

} // namespace

// Gives every column a width so that the table fits in `largura`, making the text smaller when
// needed. It first measures what the text needs, then lowers all sizes a point at a time, then
// shares out the room left, and last writes widths and styles into the cells. With `aoTexto` this
// happens even when the usual widths already fit.
void AjustarTabelaALargura(DocumentoRico& doc, Tabela& t, int largura, bool aoTexto) {
    const int n = t.Colunas;
    if (n <= 0) return;
    std::vector<int> preferida(static_cast<std::size_t>(n));
    int soma = 0;
    for (int c = 0; c < n; ++c) {
        int w = t.LarguraColuna(c);
        // A column without a width of its own takes an equal share of the table's width, or 85
        // when the table has none either.
        if (w <= 0) w = t.LarguraPreferida > 0 ? t.LarguraPreferida / n : 85;
        preferida[std::size_t(c)] = w;
        soma += w;
    }
    // The table already fits and is left untouched, its styles and widths included.
    if (soma <= largura && !aoTexto) return;
    // Padding on both sides, the border and a little air.
    const int folga = 2 * t.Preenchimento + std::max(1, t.LarguraBordaCelula) + 3;
    // Width needed by each column with the text `menos` points smaller. Heading rows may wrap, so
    // there only the widest word counts; the lines of body rows are measured whole. The first row
    // is treated as a heading even when the table declares none.
    const auto necessarias = [&](int menos) {
        std::vector<int> w(std::size_t(n), 0);
        for (int c = 0; c < n; ++c) {
            double maior = 0;
            for (int l = 0; l < t.Linhas; ++l)
                for (const Paragrafo& p : t.Em(l, c).Paragrafos)
                    maior = std::max(maior, LarguraParagrafo(doc, p, menos, l < std::max(1, t.LinhasCabecalho)));
            w[std::size_t(c)] = int(std::ceil(maior)) + folga;
        }
        return w;
    };
    const auto total = [](const std::vector<int>& v) {
        int s = 0;
        for (int x : v)
            s += x;
        return s;
    };
    // The largest size in the table limits the shrinking: once it is down to 6 no style can get
    // smaller, and going on would measure the same widths forever.
    int maiorTamanho = 6;
    for (const Celula& cel : t.Celulas)
        for (const Paragrafo& p : cel.Paragrafos)
            for (const Trecho& tr : p.Trechos)
                maiorTamanho = std::max(maiorTamanho, TamanhoEstilo(doc, tr.Estilo));
    int menos = 0;
    std::vector<int> w = necessarias(0);
    // With a largest size of 9 at most 3 points are taken off. If the text is still too wide then,
    // the table stays wider than `largura`: columns are not cut below what their text needs.
    while (total(w) > largura && maiorTamanho - menos > 6)
        w = necessarias(++menos);
    // Room left goes to the columns below their usual width, in proportion to what they lack.
    int falta = 0;
    for (int c = 0; c < n; ++c)
        falta += std::max(0, preferida[std::size_t(c)] - w[std::size_t(c)]);
    // Negative when even the smallest text does not fit; the sharing below is then skipped.
    const int sobra = largura - total(w);
    std::vector<int> dada = w;
    // Two columns lacking 20 and 10 (falta = 30) with 15 to spare receive 20*15/30 = 10 and
    // 10*15/30 = 5. Taking the smaller of `sobra` and `falta` stops a column at its usual width,
    // and the division rounds down, so the sum cannot pass `largura`.
    for (int c = 0; c < n && falta > 0 && sobra > 0; ++c)
        dada[std::size_t(c)] += std::max(0, preferida[std::size_t(c)] - w[std::size_t(c)]) * std::min(sobra, falta) / falta;
    // The smaller styles, added to the sheet in the order of the styles they stand for.
    std::vector<std::pair<int, int>> menor; // style, its smaller one; by style
    if (menos > 0) {
        for (const Celula& cel : t.Celulas)
            for (const Paragrafo& p : cel.Paragrafos)
                for (const Trecho& tr : p.Trechos)
                    if (!tr.Figura()) menor.emplace_back(tr.Estilo, tr.Estilo);
        // Sorting brings equal styles together for the removal of repeats, fixes the order in
        // which new styles enter the sheet, and is what the binary search further down needs.
        std::sort(menor.begin(), menor.end());
        menor.erase(std::unique(menor.begin(), menor.end()), menor.end());
        // New styles go to the end of the sheet, so the indices already held by the rest of the
        // document stay valid. The floor of 6 is the same one LarguraParagrafo measured with; if
        // they differed, the text would not match its column.
        for (auto& [estilo, novo] : menor)
            novo = EstiloTextoNoTamanho(doc, estilo, std::max(6, TamanhoEstilo(doc, estilo) - menos));
    }
    // The widths now stand in the cells; an old table width left here could contradict their sum.
    t.LarguraPreferida = 0;
    for (int l = 0; l < t.Linhas; ++l)
        for (int c = 0; c < n; ++c) {
            Celula& cel = t.Em(l, c);
            cel.LarguraPreferida = dada[std::size_t(c)];
            if (menos == 0) continue;
            // The search finds each style, because `menor` was filled from these same runs and
            // with the same exclusion of pictures.
            for (Paragrafo& p : cel.Paragrafos)
                for (Trecho& tr : p.Trechos)
                    if (!tr.Figura())
                        tr.Estilo = std::lower_bound(menor.begin(), menor.end(), tr.Estilo, [](const auto& a, int e) {
                                        return a.first < e;
                                    })->second;
        }
}

// Makes an empty report with its style sheets. Callers refer to these styles by position, text
// style 0 being "Texto" and paragraph style 0 "Esquerda", so new ones belong at the end: inserting
// one in the middle would shift the meaning of the numbers after it.
DocumentoRico DocumentoRelatorio(int tamanhoTitulos) {
    DocumentoRico d;
    // The body style has a name of its own: word processors take a style named "Normal" for
    // their own default one and drop its font and size, and every body line of a report saved
    // as RTF would show in another font.
    d.EstilosTexto = {{"Texto", "Tahoma", 8, 0x000000},
                      {"Negrito", "Tahoma", 8, 0x000000, true},
                      {"Titulo", "Tahoma", tamanhoTitulos, 0x000000, true},
                      {"SubTitulo", "Tahoma", tamanhoTitulos, 0x000000, true},
                      {"Jump 1", "Arial", 8, 0x008000, false, false, true, true},
                      {"Jump 2", "Arial", 8, 0x008000, false, false, true, true}};
    d.EstilosParagrafo = {{"Esquerda", Alinhar::Esquerda},
                          {"Centralizado", Alinhar::Centro},
                          {"Direita", Alinhar::Direita},
                          {"Justificado", Alinhar::Justificado}};
    return d;
}

namespace {
// Advances of the printable ASCII characters, from the space on, in thousandths of an em.
constexpr std::uint16_t AvancosNormal[95] = {
    318, 401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361, 318, 337,
    636, 636, 636, 636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531,
    1000, 684, 686, 698, 770, 632, 575, 775, 752, 295, 295, 656, 557, 863, 748, 787,
    603, 787, 695, 635, 611, 732, 684, 989, 685, 611, 685, 390, 337, 390, 838, 500,
    500, 613, 635, 550, 635, 615, 352, 635, 634, 278, 278, 579, 278, 974, 634, 612,
    635, 635, 411, 521, 392, 634, 592, 818, 592, 592, 525, 636, 337, 636, 838,
};
constexpr std::uint16_t AvancosNegrito[95] = {
    348, 456, 521, 838, 696, 1002, 872, 306, 457, 457, 523, 838, 380, 415, 380, 365,
    696, 696, 696, 696, 696, 696, 696, 696, 696, 696, 400, 400, 838, 838, 838, 580,
    1000, 774, 762, 734, 830, 683, 683, 821, 837, 372, 372, 775, 637, 995, 837, 850,
    733, 850, 770, 720, 682, 812, 774, 1103, 771, 724, 725, 457, 365, 457, 838, 500,
    500, 675, 716, 593, 716, 678, 435, 716, 712, 343, 343, 665, 343, 1042, 712, 687,
    716, 716, 493, 595, 478, 712, 652, 924, 645, 652, 582, 712, 365, 712, 838,
};
} // namespace

double LarguraTexto(std::string_view texto, int pontos, bool negrito) {
    // Points become pixels at 96 to the inch: 8 points give an em of 10.67 pixels. A size of zero
    // or less is taken as 8.
    const double em = (pontos > 0 ? pontos : 8) * 96.0 / 72.0;
    double largura = 0;
    for (const char ch : texto) {
        const auto c = static_cast<unsigned char>(ch);
        // Accented letters and the other signs of the upper half: as wide as the widest capitals.
        const int milesimos = c >= 32 && c < 127 ? (negrito ? AvancosNegrito : AvancosNormal)[c - 32]
                                                 : (negrito ? 870 : 800);
        // The half pixel added per character makes the estimate lean to the wide side. A digit at
        // 8 points comes to 636 * 10.67 / 1000 + 0.5, about 7.3 pixels.
        largura += milesimos * em / 1000.0 + 0.5;
    }
    return largura;
}

// Paragraphs and table cells give their text; rules, picture items and bookmarks add nothing, not
// even an empty line.
std::string DocumentoRico::TextoPlano() const {
    std::string s;
    for (const auto& item : Itens) {
        if (const auto* p = std::get_if<Paragrafo>(&item)) {
            s += p->Texto() + "\n";
        } else if (const auto* t = std::get_if<Tabela>(&item)) {
            // A one-body-row table holds its lines as the aligned paragraphs of its cells.
            for (int l = 0; l < t->Linhas; ++l) {
                // A table row takes as many text lines as its fullest cell has paragraphs.
                std::size_t linhas = 0;
                for (int c = 0; c < t->Colunas; ++c)
                    linhas = std::max(linhas, t->Em(l, c).Paragrafos.size());
                for (std::size_t k = 0; k < linhas; ++k) {
                    for (int c = 0; c < t->Colunas; ++c) {
                        // The tab is written even where a cell has run out of paragraphs, so the
                        // text of the later columns keeps its position.
                        if (c) s += '\t';
                        const auto& ps = t->Em(l, c).Paragrafos;
                        if (k < ps.size()) s += ps[k].Texto();
                    }
                    s += "\n";
                }
            }
        }
    }
    return s;
}

// ---- .rvf -----------------------------------------------------------------------------------
namespace {

// LerRvf compares all eight bytes, so a change to any of them makes the existing files unreadable.
constexpr char MarcaRvf[8] = {'Q', 'M', 'R', 'V', 'F', '\r', '\n', '\x1A'};
// Version 2 added the backgrounds, the paragraph indent, the styles of edits and pictures
// within a line; version 1 files still read.
constexpr std::uint32_t VersaoRvf = 2;
// These numbers are stored in the files: a new kind takes a new number, and the old ones must keep
// theirs.
enum TipoItem : std::uint8_t { ItemParagrafo = 1, ItemRegua = 2, ItemFigura = 3, ItemTabela = 4, ItemPonto = 5 };

// Encodes values at the end of `s` and never goes back to change what is written. The buffer is
// public so that EscritorRvf and TabelaRvf can move their bytes in, append, and move them out
// again without copying a long report.
class Escritor {
public:
    Escritor() = default;
    // Goes on appending to bytes already written.
    explicit Escritor(std::string&& bytes) : s(std::move(bytes)) {}
    std::string s;
    void U8(std::uint8_t v) { s += char(v); }
    // Little-endian, appended in one piece: a report writes millions of these.
    void U32(std::uint32_t v) {
        const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
        s.append(b, 4);
    }
    void I32(std::int32_t v) { U32(std::uint32_t(v)); }
    void Texto(std::string_view t) {
        // The length goes first and there is no terminator, so texts and pictures may contain zero
        // bytes.
        U32(std::uint32_t(t.size()));
        s += t;
    }
    // Layout: style, number of runs, then for each run its style, a kind byte (0 text, 1 picture,
    // 2 picture centred vertically) and its content. Leitor::Par reads it in this same order.
    void Par(const Paragrafo& p) {
        I32(p.Estilo);
        U32(std::uint32_t(p.Trechos.size()));
        for (const auto& t : p.Trechos) {
            I32(t.Estilo);
            if (t.Figura()) {
                U8(t.CentroVertical ? 2 : 1);
                I32(t.Largura);
                I32(t.Altura);
                Texto(t.Png);
            } else {
                U8(0);
                Texto(t.Texto);
            }
        }
    }
    // A paragraph of one run of text, as Par writes it.
    void ParTexto(int estiloParagrafo, std::string_view texto, int estiloTexto) {
        I32(estiloParagrafo);
        U32(1);
        I32(estiloTexto);
        U8(0);
        Texto(texto);
    }
    // The marker, the version and the style sheets: what comes before the count of items.
    void Estilos(const DocumentoRico& doc) {
        s.append(MarcaRvf, sizeof MarcaRvf);
        U32(VersaoRvf);
        U32(std::uint32_t(doc.EstilosTexto.size()));
        for (const auto& t : doc.EstilosTexto) {
            Texto(t.Nome);
            Texto(t.Fonte);
            I32(t.Tamanho);
            U32(t.Cor);
            // Bit 32 is stored the other way round: it is set when the style is not Padrao. A
            // bold, underlined style added by an edit gives 1 + 4 + 32 = 37.
            U8(std::uint8_t((t.Negrito ? 1 : 0) | (t.Italico ? 2 : 0) | (t.Sublinhado ? 4 : 0) | (t.Hipertexto ? 8 : 0) |
                            (t.Fundo ? 16 : 0) | (t.Padrao ? 0 : 32)));
            // The field is written even without a background, to keep the layout fixed. Bit 16 is
            // what tells "no background" from a background of colour 0.
            U32(t.Fundo.value_or(0));
        }
        U32(std::uint32_t(doc.EstilosParagrafo.size()));
        for (const auto& p : doc.EstilosParagrafo) {
            Texto(p.Nome);
            U8(std::uint8_t(p.Alinhamento));
            I32(p.RecuoEsquerdo);
            U8(std::uint8_t((p.Fundo ? 1 : 0) | (p.Padrao ? 0 : 2)));
            U32(p.Fundo.value_or(0));
        }
    }
    // No count of cells is stored: the reader expects exactly linhas * colunas of them after this
    // header, so the caller must write that many.
    void CabecalhoTabela(int linhas, int colunas, int largura, int preenchimento, int borda, std::uint32_t cor) {
        U8(ItemTabela);
        I32(linhas);
        I32(colunas);
        I32(largura);
        I32(preenchimento);
        I32(borda);
        U32(cor);
    }
    // A cell up to its paragraphs, which follow.
    void Celula(int largura, bool esquerda, bool topo, bool direita, bool base, std::uint32_t paragrafos) {
        I32(largura);
        U8(std::uint8_t((esquerda ? 1 : 0) | (topo ? 2 : 0) | (direita ? 4 : 0) | (base ? 8 : 0)));
        U32(paragrafos);
    }
    // Each kind begins with its TipoItem byte, followed by fields in the order the switch in
    // LerRvf takes them. A kind added here needs its branch there.
    void Item(const ItemDocumento& item) {
        if (const auto* p = std::get_if<Paragrafo>(&item)) {
            U8(ItemParagrafo);
            Par(*p);
        } else if (const auto* r = std::get_if<Regua>(&item)) {
            U8(ItemRegua);
            I32(r->Largura);
            U8(std::uint8_t(r->Estilo));
            U32(r->Cor);
        } else if (const auto* f = std::get_if<Figura>(&item)) {
            U8(ItemFigura);
            I32(f->Largura);
            I32(f->Altura);
            U8(std::uint8_t(f->Alinhamento));
            Texto(f->Png);
        } else if (const auto* t = std::get_if<Tabela>(&item)) {
            CabecalhoTabela(t->Linhas, t->Colunas, t->LarguraPreferida, t->Preenchimento, t->LarguraBordaCelula,
                            t->CorBorda);
            for (const auto& c : t->Celulas) {
                Celula(c.LarguraPreferida, c.BordaEsquerda, c.BordaTopo, c.BordaDireita, c.BordaBase,
                       std::uint32_t(c.Paragrafos.size()));
                for (const auto& p : c.Paragrafos)
                    Par(p);
            }
        } else if (const auto* k = std::get_if<PontoControle>(&item)) {
            U8(ItemPonto);
            Texto(k->Nome);
        }
    }
};

// Every read is bounds-checked; a damaged file ends the reading with a message.
class Leitor {
public:
    explicit Leitor(std::string_view d) : d_(d) {}
    // Once false it stays false: from then on the reads answer 0 or an empty text without moving.
    // Callers can therefore read several fields in a row and look at `ok` afterwards, but each
    // loop must test it, or it would go on adding empty entries.
    bool ok = true;
    std::uint8_t U8() {
        if (!Tem(1)) return 0;
        return std::uint8_t(d_[p_++]);
    }
    std::uint32_t U32() {
        if (!Tem(4)) return 0;
        std::uint32_t v = 0;
        // The value is built from single bytes, so the result does not depend on the byte order of
        // the machine.
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(std::uint8_t(d_[p_ + std::size_t(i)])) << (8 * i);
        p_ += 4;
        return v;
    }
    std::int32_t I32() { return std::int32_t(U32()); }
    std::string Texto() {
        const std::uint32_t n = U32();
        if (!Tem(n)) return {};
        std::string t(d_.substr(p_, n));
        p_ += n;
        return t;
    }
    // A count of things of at least `minimo` bytes each that must fit in what is left.
    std::uint32_t Contagem(std::size_t minimo) {
        const std::uint32_t n = U32();
        // Dividing what is left avoids the overflow that n * minimo could have. With 100 bytes
        // left and a minimum of 9, a count above 11 is damage, and no loop or vector is driven by
        // it.
        if (ok && minimo && n > (d_.size() - p_) / minimo) ok = false;
        return ok ? n : 0;
    }
    bool Indice(std::int32_t v, std::size_t n) {
        // A style index outside its sheet fails the whole reading, so a document that LerRvf
        // returns has valid indices in all its paragraphs and runs.
        if (v < 0 || std::size_t(v) >= n) ok = false;
        return ok;
    }
    // Version 1 runs are text only; later ones say whether they are text or a picture.
    Paragrafo Par(std::size_t nTexto, std::size_t nPar, bool v2) {
        Paragrafo p;
        p.Estilo = I32();
        Indice(p.Estilo, nPar);
        // The least a run can take: style 4, kind 1 and text length 4 make 9 bytes; version 1 has
        // no kind byte, hence 8.
        const auto n = Contagem(v2 ? 9 : 8);
        for (std::uint32_t i = 0; ok && i < n; ++i) {
            Trecho t;
            t.Estilo = I32();
            Indice(t.Estilo, nTexto);
            const std::uint8_t tipo = v2 ? U8() : 0;
            if (tipo > 2) ok = false;
            if (tipo == 0) {
                t.Texto = Texto();
            } else {
                t.CentroVertical = tipo == 2;
                t.Largura = I32();
                t.Altura = I32();
                t.Png = Texto();
                // A picture run without picture data is taken as damage.
                if (t.Png.empty()) ok = false;
            }
            p.Trechos.push_back(std::move(t));
        }
        return p;
    }
    bool Fim() const { return p_ == d_.size(); }

private:
    bool Tem(std::size_t n) {
        // p_ never passes the end, so the subtraction cannot wrap, while p_ + n might for a huge
        // length.
        if (ok && n > d_.size() - p_) ok = false;
        return ok;
    }
    std::string_view d_;
    std::size_t p_ = 0;
};

} // namespace

// The order is fixed: marker, version and styles, then the count of items, then the items.
// EscritorRvf::Salvar writes the same sequence.
std::string GravarRvf(const DocumentoRico& doc) {
    Escritor e;
    e.Estilos(doc);
    e.U32(std::uint32_t(doc.Itens.size()));
    for (const auto& item : doc.Itens)
        e.Item(item);
    return e.s;
}

// Answers nothing for a foreign, unknown or damaged file, with the reason in `erro` when it is
// given; a successful reading does not touch `erro`. There is no partial result: one bad field
// rejects the document.
std::optional<DocumentoRico> LerRvf(std::string_view dados, std::string* erro) {
    const auto falha = [&](const char* m) -> std::optional<DocumentoRico> {
        if (erro) *erro = m;
        return std::nullopt;
    };
    if (dados.size() < sizeof MarcaRvf || std::memcmp(dados.data(), MarcaRvf, sizeof MarcaRvf) != 0)
        return falha("O arquivo não é um relatório.");
    Leitor l(dados.substr(sizeof MarcaRvf));
    const std::uint32_t versao = l.U32();
    if (versao < 1 || versao > VersaoRvf) return falha("Versão de relatório desconhecida.");
    const bool v2 = versao >= 2;
    DocumentoRico doc;
    const auto nt = l.Contagem(v2 ? 17 : 13);
    for (std::uint32_t i = 0; l.ok && i < nt; ++i) {
        EstiloTexto t;
        t.Nome = l.Texto();
        t.Fonte = l.Texto();
        t.Tamanho = l.I32();
        t.Cor = l.U32();
        const auto f = l.U8();
        t.Negrito = f & 1, t.Italico = f & 2, t.Sublinhado = f & 4, t.Hipertexto = f & 8;
        // Version 1 has neither the background nor the Padrao bit in its files, so those members
        // keep their defaults.
        if (v2) {
            const std::uint32_t fundo = l.U32();
            if (f & 16) t.Fundo = fundo;
            t.Padrao = !(f & 32);
        }
        doc.EstilosTexto.push_back(std::move(t));
    }
    // The least a paragraph style can take: name length 4, alignment 1, indent 4, flags 1 and
    // background 4 make 14 bytes; version 1 has just the first two, 5 bytes.
    const auto np = l.Contagem(v2 ? 14 : 5);
    for (std::uint32_t i = 0; l.ok && i < np; ++i) {
        EstiloParagrafo p;
        p.Nome = l.Texto();
        const auto a = l.U8();
        // An alignment outside 0..3 marks the file as damaged; the value cast on the next line is
        // then thrown away with the document.
        if (a > 3) l.ok = false;
        p.Alinhamento = Alinhar(a);
        if (v2) {
            p.RecuoEsquerdo = l.I32();
            const auto f = l.U8();
            const std::uint32_t fundo = l.U32();
            if (f & 1) p.Fundo = fundo;
            p.Padrao = !(f & 2);
        }
        doc.EstilosParagrafo.push_back(std::move(p));
    }
    // The sheets are complete by now, as the layout puts them before the items, so their sizes can
    // serve as limits for the indices that follow.
    const std::size_t nT = doc.EstilosTexto.size(), nP = doc.EstilosParagrafo.size();
    const auto ni = l.Contagem(1);
    for (std::uint32_t i = 0; l.ok && i < ni; ++i) {
        switch (l.U8()) {
        case ItemParagrafo: doc.Itens.emplace_back(l.Par(nT, nP, v2)); break;
        case ItemRegua: {
            Regua r;
            r.Largura = l.I32();
            const auto e = l.U8();
            if (e > 2) l.ok = false;
            r.Estilo = EstiloRegua(e);
            r.Cor = l.U32();
            doc.Itens.emplace_back(r);
            break;
        }
        case ItemFigura: {
            Figura f;
            f.Largura = l.I32();
            f.Altura = l.I32();
            const auto a = l.U8();
            if (a > 3) l.ok = false;
            f.Alinhamento = Alinhar(a);
            f.Png = l.Texto();
            doc.Itens.emplace_back(std::move(f));
            break;
        }
        case ItemTabela: {
            const int linhas = l.I32(), colunas = l.I32();
            // Each cell takes at least 9 bytes, so a damaged size cannot ask for huge memory.
            if (linhas < 0 || colunas < 0 || (linhas == 0) != (colunas == 0)) l.ok = false;
            // The product is formed in 64 bits, where two 32-bit sides cannot overflow.
            const std::uint64_t n = l.ok ? std::uint64_t(linhas) * std::uint64_t(colunas) : 0;
            if (n > dados.size() / 9) l.ok = false;
            // The table must not be built before this point, since its constructor reserves the
            // cells at once.
            if (!l.ok) break;
            Tabela t(linhas, colunas);
            t.LarguraPreferida = l.I32();
            t.Preenchimento = l.I32();
            t.LarguraBordaCelula = l.I32();
            t.CorBorda = l.U32();
            for (auto& c : t.Celulas) {
                if (!l.ok) break;
                c.LarguraPreferida = l.I32();
                const auto b = l.U8();
                c.BordaEsquerda = b & 1, c.BordaTopo = b & 2, c.BordaDireita = b & 4, c.BordaBase = b & 8;
                const auto nps = l.Contagem(8);
                for (std::uint32_t k = 0; l.ok && k < nps; ++k)
                    c.Paragrafos.push_back(l.Par(nT, nP, v2));
            }
            doc.Itens.emplace_back(std::move(t));
            break;
        }
        case ItemPonto: doc.Itens.emplace_back(PontoControle{l.Texto()}); break;
        default: l.ok = false;
        }
    }
    // Bytes left over after the last item count as damage too: the counts in the file did not
    // describe all of it.
    if (!l.ok || !l.Fim()) return falha("O arquivo de relatório está danificado.");
    return doc;
}

namespace {

// A heading is a paragraph that starts with heading text (a run in a style `titulo` accepts): a
// combination's heading goes on with its load states in body text.
bool ParagrafoTitulo(const Paragrafo& p, const std::function<bool(int)>& titulo) {
    // The first run with visible text decides and blank runs are passed over. A picture before any
    // text means that the paragraph is no heading.
    for (const Trecho& t : p.Trechos) {
        if (t.Figura()) return false;
        if (!Aparar(t.Texto).empty()) return titulo(t.Estilo);
    }
    return false;
}

bool ItemTitulo(const ItemDocumento& item, const std::function<bool(int)>& titulo) {
    if (const auto* p = std::get_if<Paragrafo>(&item)) return ParagrafoTitulo(*p, titulo);
    const auto* t = std::get_if<Tabela>(&item);
    if (!t) return false;
    // A table counts as a heading when each of its non-blank paragraphs does and there is at least
    // one; a table of empty cells is therefore not a heading.
    bool algum = false;
    for (const auto& c : t->Celulas)
        for (const auto& p : c.Paragrafos) {
            if (Aparar(p.Texto()).empty()) continue;
            if (!ParagrafoTitulo(p, titulo)) return false;
            algum = true;
        }
    return algum;
}

bool LinhaEmBranco(const ItemDocumento& item) {
    const auto* p = std::get_if<Paragrafo>(&item);
    return p && Aparar(p->Texto()).empty() &&
           std::none_of(p->Trechos.begin(), p->Trechos.end(), [](const Trecho& t) { return t.Figura(); });
}

// What stands between a heading and the text under it without being text: blank lines, rules,
// bookmarks.
bool Separador(const ItemDocumento& item) {
    return LinhaEmBranco(item) || std::holds_alternative<Regua>(item) || std::holds_alternative<PontoControle>(item);
}

bool TemFigura(const Paragrafo& p) {
    return std::any_of(p.Trechos.begin(), p.Trechos.end(), [](const Trecho& t) { return t.Figura(); });
}

// Short lines that may stand between a heading and its table or figure (units, legends).
constexpr int LinhasAteATabela = 4;
constexpr std::size_t CaracteresLinhaCurta = 160;

} // namespace

// Answers one flag per item, true when the item must stay on the page of the one after it. For a
// heading, a blank line, a units line and a table, items 0, 1 and 2 are marked and the table is
// not. If no table or picture followed the units line, only the heading and the blank line would
// be marked.
std::vector<bool> TitulosComOSeguinte(const DocumentoRico& doc, const std::function<bool(int)>& titulo) {
    const auto& itens = doc.Itens;
    std::vector<bool> manter(itens.size(), false);
    for (std::size_t i = 0; i < itens.size(); ++i) {
        if (!ItemTitulo(itens[i], titulo)) continue;
        manter[i] = true;
        // The blank lines and rules under a heading go with it, or the heading ends the page above them.
        std::size_t fim = i + 1;
        while (fim < itens.size() && Separador(itens[fim]))
            ++fim;
        // Before a table or figure, the units line and legends under the heading go with it too, or
        // they end the page above their table.
        int curtas = 0;
        // Looks past the blank lines for a table or picture. `fim` moves only when one is found,
        // so a search that gives up leaves just the separators marked.
        for (std::size_t j = fim; j < itens.size(); ++j) {
            const ItemDocumento& item = itens[j];
            const auto* p = std::get_if<Paragrafo>(&item);
            if (std::holds_alternative<Tabela>(item) && !ItemTitulo(item, titulo)) {
                fim = j;
                break;
            }
            if (std::holds_alternative<Figura>(item) || (p && TemFigura(*p))) {
                fim = j;
                break;
            }
            // Separators and further headings are passed over without using up the allowance of
            // short lines.
            if (Separador(item) || ItemTitulo(item, titulo)) continue;
            // A line of more than 160 bytes is running text, and a fifth short line is one too
            // many; either ends the search.
            if (!p || p->Texto().size() > CaracteresLinhaCurta || ++curtas > LinhasAteATabela) break;
        }
        for (std::size_t j = i + 1; j < fim; ++j)
            manter[j] = true;
    }
    return manter;
}

// ---- Files ----------------------------------------------------------------------------------
namespace {
bool Salvar(std::string_view caminho, const std::string& conteudo) {
    GravacaoSegura g(caminho);
    // The order matters: the file is confirmed only after it was opened and the whole content was
    // written.
    return g.Aberto() && g.Escrever(conteudo) && g.Confirmar();
}
} // namespace

bool SalvarRtf(std::string_view caminhoAnsi, const DocumentoRico& doc, const std::vector<bool>& manterComSeguinte) {
    return Salvar(caminhoAnsi, GravarRtf(doc, manterComSeguinte));
}
bool SalvarRvf(std::string_view caminhoAnsi, const DocumentoRico& doc) {
    return Salvar(caminhoAnsi, GravarRvf(doc));
}

std::optional<DocumentoRico> CarregarDocumento(std::string_view caminhoAnsi, std::string* erro) {
    std::string dados;
    if (!LerArquivoInteiro(caminhoAnsi, dados)) {
        if (erro) *erro = "Não foi possível ler o arquivo " + std::string(caminhoAnsi) + ".";
        return std::nullopt;
    }
    // An RTF file a text editor saved as UTF-8 with its mark is still RTF.
    if (SemMarcaUtf8(dados).starts_with("{\\rtf")) {
        // Only the RTF branch may convert the bytes: .rvf is binary, with lengths that a change of
        // encoding would make wrong.
        TextoDoArquivo(dados);
        return LerRtf(dados, erro);
    }
    return LerRvf(dados, erro);
}

// ---- .rvf written as it is produced -----------------------------------------------------------
TabelaRvf::TabelaRvf(int linhas, int colunas)
    : Linhas(linhas), Colunas(colunas), Celulas(std::size_t(linhas > 0 && colunas > 0 ? linhas * colunas : 0)) {
    // As in Tabela, both counts become 0 together, so the header that AdicionarTabela writes
    // agrees with the number of cells.
    if (Celulas.empty()) Linhas = Colunas = 0;
}

void TabelaRvf::AcrescentarParagrafo(int linha, int coluna, std::string_view texto, int estiloTexto,
                                     int estiloParagrafo) {
    // The paragraph is encoded at once and the cell keeps just bytes and a count. The two must
    // grow together, because AdicionarTabela writes NumParagrafos before the bytes and the reader
    // trusts it.
    Celula& c = Em(linha, coluna);
    Escritor e(std::move(c.Bytes));
    e.ParTexto(estiloParagrafo, texto, estiloTexto);
    c.Bytes = std::move(e.s);
    ++c.NumParagrafos;
}

// The style sheet is encoded here, once, so styles added to `estilos` later do not reach the
// report. The length of these bytes is also the position of the item count in the file.
EscritorRvf::EscritorRvf(const DocumentoRico& estilos) {
    Escritor e;
    e.Estilos(estilos);
    estilos_ = std::move(e.s);
}

EscritorRvf::~EscritorRvf() = default;

void EscritorRvf::FecharPendente() {
    // The last paragraph stays open so that AcrescentarTexto can still add runs to it. Every path
    // that writes another item closes it first, or the items would change order.
    if (!pendente_) return;
    Escritor e(std::move(s_));
    e.U8(ItemParagrafo);
    e.Par(*pendente_);
    s_ = std::move(e.s);
    pendente_.reset();
    // An open paragraph is counted here, when it is closed, and not when it was begun; Conteudo
    // has to add it by itself.
    ++itens_;
    Descarregar(false);
}

void EscritorRvf::Item(const ItemDocumento& item) {
    FecharPendente();
    Escritor e(std::move(s_));
    e.Item(item);
    s_ = std::move(e.s);
    ++itens_;
    Descarregar(false);
}

void EscritorRvf::AdicionarParagrafo(std::string texto, int estiloTexto, int estiloParagrafo) {
    FecharPendente();
    pendente_.emplace();
    pendente_->Estilo = estiloParagrafo;
    if (!texto.empty()) pendente_->Trechos.push_back({std::move(texto), estiloTexto});
}

void EscritorRvf::AcrescentarTexto(std::string texto, int estiloTexto) {
    // Without an open paragraph, as after a table or a rule, the text starts a new one with the
    // default styles.
    if (!pendente_) AdicionarParagrafo({});
    if (!texto.empty()) pendente_->Trechos.push_back({std::move(texto), estiloTexto});
}

void EscritorRvf::AdicionarRegua(const Regua& r) {
    Item(r);
}

void EscritorRvf::AdicionarTabela(const TabelaRvf& t) {
    FecharPendente();
    Escritor e(std::move(s_));
    e.CabecalhoTabela(t.Linhas, t.Colunas, t.LarguraPreferida, t.Preenchimento, t.LarguraBordaCelula, t.CorBorda);
    for (const auto& c : t.Celulas) {
        e.Celula(c.LarguraPreferida, c.BordaEsquerda, c.BordaTopo, c.BordaDireita, c.BordaBase, c.NumParagrafos);
        // The cell's bytes are already in the final layout and are copied as they stand.
        e.s += c.Bytes;
    }
    s_ = std::move(e.s);
    ++itens_;
    Descarregar(false);
}

// Empties the report but keeps the encoded styles, so the same object can write another one.
void EscritorRvf::Limpar() {
    s_.clear();
    s_.shrink_to_fit();
    itens_ = 0;
    pendente_.reset();
    arquivo_.reset();
    caminho_.clear();
}

// Into the file in pieces of a few megabytes: what a report holds stays small whatever its size.
void EscritorRvf::Descarregar(bool tudo) {
    constexpr std::size_t Bloco = std::size_t(4) << 20;
    // Without a file the items stay in memory until Salvar. With one, nothing is written below 4
    // MB (4 194 304 bytes) unless `tudo` asks for the rest.
    if (!arquivo_ || (!tudo && s_.size() < Bloco)) return;
    arquivo_->Escrever(s_);
    s_.clear();
}

bool EscritorRvf::GravarEm(std::string_view caminhoAnsi) {
    // The target cannot change once items have gone to a file: the same path is a harmless repeat,
    // another one is refused.
    if (arquivo_) return caminho_ == caminhoAnsi;
    auto g = std::make_unique<GravacaoSegura>(caminhoAnsi);
    // The count of items is set when the file is finished.
    Escritor e{std::string(estilos_)};
    e.U32(0);
    // What had gathered so far follows the styles and a count of 0. On failure `s_` is untouched
    // and no file is adopted, so the report goes on in memory and can still be saved.
    if (!g->Aberto() || !g->Escrever(e.s) || !g->Escrever(s_)) return false;
    s_.clear();
    arquivo_ = std::move(g);
    caminho_ = caminhoAnsi;
    return true;
}

bool EscritorRvf::Salvar(std::string_view caminhoAnsi) {
    // Part of the items already lies in the other file, so the report cannot be saved under this
    // path.
    if (arquivo_ && caminho_ != caminhoAnsi) return false;
    // This must come before the count is encoded, or the last paragraph would be written but not
    // counted.
    FecharPendente();
    Escritor contagem;
    contagem.U32(itens_);
    bool ok = false;
    if (arquivo_) {
        Descarregar(true);
        std::FILE* f = arquivo_->Aberto() ? arquivo_->Arquivo() : nullptr;
        // The count overwrites the four zero bytes that GravarEm left right after the styles. The
        // buffered data is flushed first, so a failed write is noticed before the file is
        // confirmed.
        ok = f && std::fflush(f) == 0 && ::fseeko(f, ::off_t(estilos_.size()), SEEK_SET) == 0 &&
             arquivo_->Escrever(contagem.s) && arquivo_->Confirmar();
        // Whatever the outcome, the items went to that file.
        Limpar();
        return ok;
    }
    GravacaoSegura g(caminhoAnsi);
    ok = g.Aberto() && g.Escrever(estilos_) && g.Escrever(contagem.s) && g.Escrever(s_) && g.Confirmar();
    // After a failure the items remain, and the caller may try again with another path.
    if (ok) Limpar();
    return ok;
}

std::string EscritorRvf::Conteudo() const {
    Escritor e{std::string(estilos_)};
    // The items may already be in the file and no longer in memory, so the answer is a valid
    // report with styles and no items.
    if (arquivo_) {
        e.U32(0);
        return e.s;
    }
    // This method cannot close the open paragraph, being const, so it counts and encodes it on the
    // side; the writer can go on adding to that paragraph.
    e.U32(itens_ + (pendente_ ? 1 : 0));
    e.s += s_;
    if (pendente_) {
        e.U8(ItemParagrafo);
        e.Par(*pendente_);
    }
    return e.s;
}

DocumentoRico EscritorRvf::Documento() const {
    // The document is made by reading the encoded bytes back, so it passes the same checks as a
    // file; bytes that LerRvf refuses, such as a style index outside the sheet, give an empty
    // document.
    return LerRvf(Conteudo()).value_or(DocumentoRico{});
}

// ---- Editing --------------------------------------------------------------------------------
bool MesmaAparencia(const EstiloTexto& a, const EstiloTexto& b) {
    // The name and the Padrao flag are left out on purpose of the comparison: two styles that look
    // alike count as one, whatever they are called.
    return a.Fonte == b.Fonte && a.Tamanho == b.Tamanho && a.Cor == b.Cor && a.Negrito == b.Negrito &&
           a.Italico == b.Italico && a.Sublinhado == b.Sublinhado && a.Hipertexto == b.Hipertexto &&
           a.Fundo == b.Fundo;
}

bool MesmaAparencia(const EstiloParagrafo& a, const EstiloParagrafo& b) {
    return a.Alinhamento == b.Alinhamento && a.RecuoEsquerdo == b.RecuoEsquerdo && a.Fundo == b.Fundo;
}

namespace {

template <class Estilo> int ProcurarOuAcrescentar(std::vector<Estilo>& estilos, Estilo copia) {
    for (std::size_t i = 0; i < estilos.size(); ++i)
        if (MesmaAparencia(estilos[i], copia)) return int(i);
    // A style born from an edit is marked as not Padrao, which is what allows RemoverEstilosSemUso
    // to drop it once no text uses it.
    copia.Padrao = false;
    estilos.push_back(std::move(copia));
    return int(estilos.size() - 1);
}

} // namespace

int ConverterEstiloTexto(DocumentoRico& doc, int estilo, ConversaoTexto codigo, const ValoresConversaoTexto& v) {
    // Works on a copy, because other runs share the original style. An index outside the sheet
    // starts from a default style. The answer is the index that the caller must put in the run.
    EstiloTexto e = estilo >= 0 && std::size_t(estilo) < doc.EstilosTexto.size() ? doc.EstilosTexto[std::size_t(estilo)]
                                                                                  : EstiloTexto{};
    switch (codigo) {
    case ConversaoTexto::Negrito: e.Negrito = v.Ligado; break;
    case ConversaoTexto::Italico: e.Italico = v.Ligado; break;
    case ConversaoTexto::Sublinhado: e.Sublinhado = v.Ligado; break;
    case ConversaoTexto::Fonte: e.Fonte = v.Fonte; break;
    case ConversaoTexto::FonteInteira:
        e.Fonte = v.Fonte;
        e.Tamanho = v.Tamanho;
        e.Negrito = v.Negrito, e.Italico = v.Italico, e.Sublinhado = v.Sublinhado;
        e.Cor = v.Cor;
        break;
    case ConversaoTexto::Tamanho: e.Tamanho = v.Tamanho; break;
    case ConversaoTexto::Cor: e.Cor = v.Cor; break;
    case ConversaoTexto::Fundo: e.Fundo = v.Fundo; break;
    }
    return ProcurarOuAcrescentar(doc.EstilosTexto, std::move(e));
}

int ConverterEstiloParagrafo(DocumentoRico& doc, int estilo, ConversaoParagrafo codigo,
                             const ValoresConversaoParagrafo& v) {
    EstiloParagrafo e = estilo >= 0 && std::size_t(estilo) < doc.EstilosParagrafo.size()
                            ? doc.EstilosParagrafo[std::size_t(estilo)]
                            : EstiloParagrafo{};
    switch (codigo) {
    case ConversaoParagrafo::Alinhamento: e.Alinhamento = v.Alinhamento; break;
    // Steps of 20 held between 0 and 200: 190 becomes 200, and going back from there gives 180,
    // not 190.
    case ConversaoParagrafo::AumentarRecuo: e.RecuoEsquerdo = std::min(200, e.RecuoEsquerdo + 20); break;
    case ConversaoParagrafo::DiminuirRecuo: e.RecuoEsquerdo = std::max(0, e.RecuoEsquerdo - 20); break;
    case ConversaoParagrafo::Fundo: e.Fundo = v.Fundo; break;
    }
    return ProcurarOuAcrescentar(doc.EstilosParagrafo, std::move(e));
}

namespace {

template <class F> void ParaCadaParagrafo(DocumentoRico& doc, F f) {
    // Reaches the paragraphs inside table cells as well as the loose ones; a pass that missed the
    // cells would leave them with old style numbers.
    for (auto& item : doc.Itens) {
        if (auto* p = std::get_if<Paragrafo>(&item)) f(*p);
        else if (auto* t = std::get_if<Tabela>(&item))
            for (auto& c : t->Celulas)
                for (auto& p : c.Paragrafos)
                    f(p);
    }
}

// New numbers after dropping the unused styles of edits; -1 for a dropped one.
template <class Estilo> std::vector<int> Renumerar(std::vector<Estilo>& estilos, const std::vector<bool>& usado) {
    // With styles A (Padrao), B (unused) and C (used) the answer is 0, -1, 1 and the sheet keeps A
    // and C in their order.
    std::vector<int> novo(estilos.size(), -1);
    std::vector<Estilo> ficam;
    for (std::size_t i = 0; i < estilos.size(); ++i)
        if (estilos[i].Padrao || usado[i]) {
            novo[i] = int(ficam.size());
            ficam.push_back(std::move(estilos[i]));
        }
    estilos = std::move(ficam);
    return novo;
}

} // namespace

void RemoverEstilosSemUso(DocumentoRico& doc) {
    // Two passes over the document are needed: all uses must be known before any style goes, and
    // the numbers can be rewritten only when the new ones exist.
    std::vector<bool> usadoTexto(doc.EstilosTexto.size()), usadoPar(doc.EstilosParagrafo.size());
    const auto marcar = [](std::vector<bool>& u, int i) {
        if (i >= 0 && std::size_t(i) < u.size()) u[std::size_t(i)] = true;
    };
    ParaCadaParagrafo(doc, [&](Paragrafo& p) {
        marcar(usadoPar, p.Estilo);
        for (const auto& t : p.Trechos)
            marcar(usadoTexto, t.Estilo);
    });
    const auto novoTexto = Renumerar(doc.EstilosTexto, usadoTexto);
    const auto novoPar = Renumerar(doc.EstilosParagrafo, usadoPar);
    const auto mapear = [](const std::vector<int>& m, int i) {
        // An index that was already outside the sheet has no new number, so it falls back to style
        // 0.
        return i >= 0 && std::size_t(i) < m.size() && m[std::size_t(i)] >= 0 ? m[std::size_t(i)] : 0;
    };
    ParaCadaParagrafo(doc, [&](Paragrafo& p) {
        p.Estilo = mapear(novoPar, p.Estilo);
        for (auto& t : p.Trechos)
            t.Estilo = mapear(novoTexto, t.Estilo);
    });
}

std::function<bool(int)> EstilosComNome(const DocumentoRico& doc, std::vector<std::string> nomes) {
    // The names are resolved now and the answer carries its own copy, so it may outlive `doc`.
    // Styles added afterwards are not accepted, and names must match exactly: "Titulo 7" is not
    // "Titulo".
    std::vector<bool> aceitos(doc.EstilosTexto.size(), false);
    for (std::size_t i = 0; i < aceitos.size(); ++i)
        aceitos[i] = std::find(nomes.begin(), nomes.end(), doc.EstilosTexto[i].Nome) != nomes.end();
    return [aceitos](int e) { return e >= 0 && std::size_t(e) < aceitos.size() && aceitos[std::size_t(e)]; };
}

} // namespace plat
