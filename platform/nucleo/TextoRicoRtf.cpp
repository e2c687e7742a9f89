// RTF writer and reader of the rich-text documents. The writer names every style in the
// style sheet and also gives each run and paragraph its looks directly, so other readers show
// what we show; our reader takes the styles back from their numbers.
#include "TextoRico.h"

#include "Numeros.h"
#include "Texto.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

namespace plat {

namespace {

// RTF measures in twips, 1440 to the inch, so at 96 ppi a pixel is 1440 / 96 = 15 of them; an
// indent of 20 pixels is written as 300.
constexpr int TwipsPorPixel = 15; // 96 pixels per inch
// Pixels given to a column when neither its cells nor the table state a width.
constexpr int LarguraColunaPadrao = 85;

const char* CodigoAlinhamento(Alinhar a) {
    switch (a) {
    case Alinhar::Centro: return "\\qc";
    case Alinhar::Direita: return "\\qr";
    case Alinhar::Justificado: return "\\qj";
    default: return "\\ql";
    }
}

const char* CodigoBorda(EstiloRegua e) {
    switch (e) {
    case EstiloRegua::Dupla: return "\\brdrdb";
    case EstiloRegua::Pontilhada: return "\\brdrdot";
    default: return "\\brdrs";
    }
}

// Writes one document as RTF. Fonts and colours are written as indices into tables that stand
// before the text, so Gravar collects them first, builds the body into a separate string and only
// then writes the header. The object keeps references to its arguments, which must outlive it, and
// its tables grow as it works, so it serves for a single call of Gravar.
class GravadorRtf {
public:
    GravadorRtf(const DocumentoRico& d, const std::vector<bool>& manter, const std::vector<InicioPagina>& paginas)
        : doc_(d), manter_(manter), paginas_(paginas) {}

    // Puts the parts together in the order RTF needs: font table, colour table, style sheet, page
    // size, body. The indices are fixed by the collecting loops at the top, so the style sheet,
    // written after the two tables, must not bring in a font or colour those loops did not see.
    std::string Gravar() {
        for (const auto& t : doc_.EstilosTexto) {
            IndiceFonte(t.Fonte);
            IndiceCor(t.Cor);
            if (t.Fundo) IndiceCor(*t.Fundo);
        }
        for (const auto& p : doc_.EstilosParagrafo)
            if (p.Fundo) IndiceCor(*p.Fundo);
        // A document without text styles still needs entry 0, because \deff0 and the fallback in
        // Aparencia both name \f0.
        if (fontes_.empty()) IndiceFonte("Tahoma");
        for (const auto& item : doc_.Itens) {
            if (const auto* r = std::get_if<Regua>(&item)) IndiceCor(r->Cor);
            if (const auto* t = std::get_if<Tabela>(&item)) IndiceCor(t->CorBorda);
        }
        std::string corpo;
        // The rows at which pages start, grouped by item so that each item gets just its own; an
        // entry for an item past the end is ignored. For items other than tables only row 0 has a
        // meaning.
        std::vector<std::vector<int>> quebras(doc_.Itens.size());
        for (const InicioPagina& p : paginas_)
            if (p.Item < quebras.size()) quebras[p.Item].push_back(p.Linha);
        for (std::size_t i = 0; i < doc_.Itens.size(); ++i)
            Item(corpo, doc_.Itens[i], i < manter_.size() && manter_[i], quebras[i]);

        std::string s = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl";
        for (std::size_t i = 0; i < fontes_.size(); ++i)
            s += "{\\f" + std::to_string(i) + "\\fnil\\fcharset0 " + EscaparRtf(fontes_[i]) + ";}";
        // The empty entry before the first semicolon is the automatic colour, number 0, which is
        // why IndiceCor counts from 1.
        s += "}\r\n{\\colortbl;";
        for (const auto c : cores_)
            s += "\\red" + std::to_string((c >> 16) & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
                 std::to_string(c & 0xFF) + ";";
        s += "}\r\n{\\stylesheet";
        for (std::size_t i = 0; i < doc_.EstilosParagrafo.size(); ++i) {
            const auto& p = doc_.EstilosParagrafo[i];
            // The blank before the name ends the last control word; without it the first letters
            // of the name would be read as part of that word.
            s += "{\\s" + std::to_string(i) + AparenciaParagrafo(int(i)) + " " + EscaparRtf(p.Nome) + ";}";
        }
        // A jump style keeps its kind in a group other readers skip.
        for (std::size_t i = 0; i < doc_.EstilosTexto.size(); ++i)
            s += "{\\*\\cs" + std::to_string(NumeroEstiloTexto(int(i))) + Aparencia(int(i)) +
                 (doc_.EstilosTexto[i].Hipertexto ? "{\\*\\qmhipertexto}" : "") + " " +
                 EscaparRtf(doc_.EstilosTexto[i].Nome) + ";}";
        const std::string margem = std::to_string(MargemPaginaRtf);
        s += "}\r\n\\paperw" + std::to_string(LarguraPaginaRtf) + "\\paperh" +
             std::to_string(AlturaPaginaRtf) + "\\margl" + margem + "\\margr" + margem + "\\margt" + margem +
             "\\margb" + margem + "\r\n";
        s += corpo;
        s += "}\r\n";
        return s;
    }

private:
    // Character styles are numbered after the paragraph styles, which RTF numbers from 0.
    int NumeroEstiloTexto(int i) const { return std::max<int>(10, int(doc_.EstilosParagrafo.size())) + i; }

    // Finds the font or appends it, so an index once given never changes and can be written into
    // the body before the table itself is written.
    int IndiceFonte(const std::string& f) {
        const auto i = std::find(fontes_.begin(), fontes_.end(), f);
        if (i != fontes_.end()) return int(i - fontes_.begin());
        fontes_.push_back(f);
        return int(fontes_.size() - 1);
    }
    // Colour-table index (the table's entry 0 is the automatic colour).
    int IndiceCor(std::uint32_t c) {
        const auto i = std::find(cores_.begin(), cores_.end(), c);
        // Position 0 in cores_ is entry 1 in the file. After an append the new size is already
        // that number: the first colour makes the size 1 and is answered as 1.
        if (i != cores_.end()) return int(i - cores_.begin()) + 1;
        cores_.push_back(c);
        return int(cores_.size());
    }

    // The looks of a text style as control words, used both in the style sheet and on each run. A
    // style index outside the sheet falls back to font 0 at 8 points instead of reading past the
    // vector.
    std::string Aparencia(int estilo) {
        if (estilo < 0 || std::size_t(estilo) >= doc_.EstilosTexto.size()) return "\\f0\\fs16";
        const auto& e = doc_.EstilosTexto[std::size_t(estilo)];
        // \fs counts half-points, so a size of 8 is written as \fs16.
        std::string s = "\\f" + std::to_string(IndiceFonte(e.Fonte)) + "\\fs" + std::to_string(2 * e.Tamanho);
        if (e.Negrito) s += "\\b";
        if (e.Italico) s += "\\i";
        if (e.Sublinhado) s += "\\ul";
        s += "\\cf" + std::to_string(IndiceCor(e.Cor));
        if (e.Fundo) s += "\\chcbpat" + std::to_string(IndiceCor(*e.Fundo));
        return s;
    }

    // The looks of a paragraph style, empty for an index outside the sheet. No blank is added at
    // the end: the callers go on with further control words or add the blank themselves.
    std::string AparenciaParagrafo(int estilo) {
        if (estilo < 0 || std::size_t(estilo) >= doc_.EstilosParagrafo.size()) return {};
        const auto& p = doc_.EstilosParagrafo[std::size_t(estilo)];
        std::string s = CodigoAlinhamento(p.Alinhamento);
        if (p.RecuoEsquerdo > 0) s += "\\li" + std::to_string(p.RecuoEsquerdo * TwipsPorPixel);
        if (p.Fundo) s += "\\cbpat" + std::to_string(IndiceCor(*p.Fundo));
        return s;
    }

    // Each paragraph starts from \pard\plain and states all it needs again, so nothing carries
    // over from the one before. That is also why \intbl has to be repeated in every paragraph of a
    // cell.
    std::string InicioParagrafo(int estilo, bool naTabela, bool manter) {
        std::string s = "\\pard\\plain";
        if (naTabela) s += "\\intbl";
        if (manter) s += "\\keepn";
        if (estilo >= 0 && std::size_t(estilo) < doc_.EstilosParagrafo.size())
            s += "\\s" + std::to_string(estilo) + AparenciaParagrafo(estilo);
        return s;
    }

    // Each text run goes into a group of its own, so its character looks end with the closing
    // brace and do not reach the next run.
    void Trechos(std::string& s, const Paragrafo& p) {
        for (const auto& t : p.Trechos) {
            if (t.Figura()) {
                // Other readers skip our mark of a picture centred on the line.
                Imagem(s, t.Png, t.Largura, t.Altura, t.CentroVertical ? "{\\*\\qmcentrovertical}" : "");
                continue;
            }
            s += "{\\cs" + std::to_string(NumeroEstiloTexto(t.Estilo)) + Aparencia(t.Estilo) + " " + EscaparRtf(t.Texto) +
                 "}";
        }
    }

    // The size is written twice, in pixels and as the goal size in twips: a picture 100 pixels
    // wide gives \picw100 and \picwgoal1500. The `extra` group stands among the picture's
    // properties, ahead of the hex digits.
    static void Imagem(std::string& s, const std::string& png, int largura, int altura, const char* extra) {
        s += "{\\pict\\pngblip\\picw" + std::to_string(largura) + "\\pich" + std::to_string(altura) + "\\picwgoal" +
             std::to_string(largura * TwipsPorPixel) + "\\pichgoal" + std::to_string(altura * TwipsPorPixel) + extra +
             "\r\n";
        static const char hex[] = "0123456789abcdef";
        for (std::size_t i = 0; i < png.size(); ++i) {
            const auto b = static_cast<unsigned char>(png[i]);
            s += hex[b >> 4];
            s += hex[b & 15];
            // Breaks the line after every 64 bytes, that is 128 digits. Line ends between the
            // digits carry no data, and the reader skips them.
            if (i % 64 == 63) s += "\r\n";
        }
        s += "}";
    }

    void Item(std::string& s, const ItemDocumento& item, bool manter, const std::vector<int>& quebras) {
        // Row 0 stands for the item itself: the page starts before it. Breaks further down matter
        // only to tables, so the whole list is handed on to Tabela_.
        const bool quebra = std::find(quebras.begin(), quebras.end(), 0) != quebras.end();
        const char* pagina = quebra ? "\\pagebb" : "";
        if (const auto* p = std::get_if<Paragrafo>(&item)) {
            s += InicioParagrafo(p->Estilo, false, manter) + pagina + " ";
            Trechos(s, *p);
            s += "\\par\r\n";
        } else if (const auto* r = std::get_if<Regua>(&item)) {
            // A rule is an empty paragraph with a bottom border, in 2-point text so that it takes
            // little height. The width is kept to at least one pixel, 15 twips. The reader makes a
            // Regua again from a paragraph that has this border and no runs.
            s += std::string("\\pard\\plain") + (manter ? "\\keepn" : "") + pagina + "\\brdrb" + CodigoBorda(r->Estilo) + "\\brdrw" +
                 std::to_string(std::max(1, r->Largura) * TwipsPorPixel) + "\\brdrcf" + std::to_string(IndiceCor(r->Cor)) +
                 "\\fs4\\par\r\n";
        } else if (const auto* f = std::get_if<Figura>(&item)) {
            s += std::string("\\pard\\plain") + pagina + CodigoAlinhamento(f->Alinhamento);
            Imagem(s, f->Png, f->Largura, f->Altura, "");
            s += "\\par\r\n";
        } else if (const auto* t = std::get_if<Tabela>(&item)) {
            Tabela_(s, *t, manter, quebras);
        } else if (const auto* k = std::get_if<PontoControle>(&item)) {
            // A bookmark that opens and closes at the same spot. It stands between paragraphs and
            // adds no text of its own.
            const auto nome = EscaparRtf(k->Nome);
            s += "{\\*\\bkmkstart " + nome + "}{\\*\\bkmkend " + nome + "}\r\n";
        }
    }

    // Row by row. A row that starts a page is preceded by a tiny paragraph that breaks the page (a
    // table right after another one would join it and lose the break) and, further down the
    // table, by the header rows again; the rows around the break close and open the grid.
    void Tabela_(std::string& s, const Tabela& t, bool manter, const std::vector<int>& quebras) {
        // Clamped so that the loop repeating the header never asks for a row the table does not
        // have.
        const int cabecalho = std::clamp(t.LinhasCabecalho, 0, t.Linhas);
        // By row: a long table breaks on every page.
        std::vector<bool> quebraLinha(std::size_t(std::max(0, t.Linhas)), false);
        for (const int l : quebras)
            if (l >= 0 && l < t.Linhas) quebraLinha[std::size_t(l)] = true;
        const auto quebraEm = [&](int l) { return quebraLinha[std::size_t(l)]; };
        for (int l = 0; l < t.Linhas; ++l) {
            const bool quebra = quebraEm(l);
            if (quebra) {
                s += "\\pard\\plain\\pagebb\\fs2\\par\r\n";
                // A break inside the header rows repeats nothing, since the header is still being
                // written there. With 2 header rows and a break at row 5, rows 0 and 1 are written
                // again and then row 5.
                if (l >= cabecalho && l > 0)
                    for (int c = 0; c < cabecalho; ++c)
                        Linha(s, t, c, manter, false, false);
            }
            // `topo` closes the grid above the first body row of a new page and `base` closes it
            // below the last row of the page before, even where the cells themselves have no
            // border on that side.
            Linha(s, t, l, manter, quebra && l > 0 && l >= cabecalho, l + 1 < t.Linhas && quebraEm(l + 1));
        }
        // Leaves the table state, so that what follows is not taken as one more cell.
        s += "\\pard\\plain\r\n";
    }

    // Writes one row: first the definition with the borders and right edge of each cell, then the
    // contents, then \row. `topo` and `base` force the top or bottom border on for all cells of
    // the row.
    void Linha(std::string& s, const Tabela& t, int l, bool manter, bool topo, bool base) {
        const std::string borda = "\\brdrs\\brdrw" + std::to_string(std::max(1, t.LarguraBordaCelula) * TwipsPorPixel) +
                                  "\\brdrcf" + std::to_string(IndiceCor(t.CorBorda));
        const bool cabecalho = l < t.LinhasCabecalho;
        // A heading row and the lines of one item stay with the row after them: word processors
        // take the row mark, some only the paragraphs' keep-with-next.
        const bool junta = manter || cabecalho || t.Junta(l);
        const std::string padding = std::to_string(t.Preenchimento * TwipsPorPixel);
        s += "\\trowd\\trgaph" + padding + "\\trleft0\\trpaddt" + padding + "\\trpaddft3\\trpaddb" + padding +
             "\\trpaddfb3" + (cabecalho ? "\\trhdr" : "") + (junta ? "\\trkeepfollow" : "") + "\r\n";
        // \cellx gives the right edge of a cell measured from the left of the table, not its
        // width, so the widths are summed: columns of 100 and 50 pixels give 1500 and 2250.
        int x = 0;
        for (int c = 0; c < t.Colunas; ++c) {
            const auto& cel = t.Em(l, c);
            if (cel.BordaEsquerda) s += "\\clbrdrl" + borda;
            if (cel.BordaTopo || topo) s += "\\clbrdrt" + borda;
            if (cel.BordaDireita) s += "\\clbrdrr" + borda;
            if (cel.BordaBase || base) s += "\\clbrdrb" + borda;
            int w = t.LarguraColuna(c);
            // Without a width of its own a column takes an equal share of the table's: 300 pixels
            // over 3 columns give 100 each. The division drops the remainder.
            if (w <= 0) w = t.LarguraPreferida > 0 ? t.LarguraPreferida / t.Colunas : LarguraColunaPadrao;
            x += w * TwipsPorPixel;
            s += "\\cellx" + std::to_string(x) + "\r\n";
        }
        for (int c = 0; c < t.Colunas; ++c) {
            const auto& ps = t.Em(l, c).Paragrafos;
            // A cell without paragraphs is written without \s. That is how the reader tells it
            // from a cell holding one empty paragraph, whose style number is written.
            if (ps.empty()) s += std::string("\\pard\\plain\\intbl") + (junta ? "\\keepn" : "");
            for (std::size_t k = 0; k < ps.size(); ++k) {
                s += InicioParagrafo(ps[k].Estilo, true, junta) + " ";
                Trechos(s, ps[k]);
                // \cell ends the last paragraph of the cell by itself; a \par there as well would
                // add an empty paragraph.
                if (k + 1 < ps.size()) s += "\\par\r\n";
            }
            s += "\\cell\r\n";
        }
        s += "\\row\r\n";
    }

    const DocumentoRico& doc_;
    const std::vector<bool>& manter_;
    const std::vector<InicioPagina>& paginas_;
    std::vector<std::string> fontes_;
    std::vector<std::uint32_t> cores_;
};

// ---- Reader ---------------------------------------------------------------------------------

enum class Destino { Texto, Ignorar, Fontes, Cores, Estilos, Figura, Marca };

// Character formatting in force while reading, as the file gives it: numbers into the font and
// colour tables, not yet resolved. Cs is -1 while no character style is named, and the size starts
// at 24 half-points, the 12 points RTF assumes.
struct Aspecto {
    int Cs = -1;
    int Fonte = 0;
    int MeiosPontos = 24;
    bool Negrito = false, Italico = false, Sublinhado = false;
    int Cor = 0;
    int Fundo = 0; // colour-table index; 0 = none
};

struct EstadoGrupo {
    Aspecto Car;
    Destino Dest = Destino::Texto;
    int PularUnicode = 1;
};

// The definition of one cell of the row, gathered between \trowd and \cellx. Direita is the right
// edge from the left of the table, as in the file.
struct DefCelula {
    int Direita = 0; // twips
    bool Borda[4] = {false, false, false, false}; // left, top, right, bottom
};

// Reads RTF in one pass over the text. Control words change the state at the top of the group
// stack or the paragraph and table members; characters go through Byte to wherever the current
// group sends them. Runs gather in trechos_, FimParagrafo turns them into an item or puts them
// into a cell, FimLinha gathers cells into a row, and FecharTabela turns the rows into a Tabela.
// One object reads one text.
class LeitorRtf {
public:
    LeitorRtf(std::string_view t) : t_(t) {}

    // Runs through the text one brace, control word or character at a time and stops at the brace
    // that closes the outermost group. On failure the partly built document is not returned.
    std::optional<DocumentoRico> Ler(std::string* erro) {
        if (t_.substr(0, 5) != "{\\rtf") return Falha(erro, "O arquivo não está no formato RTF.");
        // A base state below the outermost group, so that E() has a state to answer at any depth.
        pilha_.push_back({});
        std::size_t profundidade = 0;
        while (p_ < t_.size()) {
            const char ch = t_[p_];
            if (ch == '{') {
                ++p_;
                // A new group starts with its parent's state, destination included, so everything
                // nested in a skipped group is skipped too.
                pilha_.push_back(pilha_.back());
                ++profundidade;
                asterisco_ = false;
            } else if (ch == '}') {
                ++p_;
                if (profundidade == 0) return Falha(erro, "O arquivo RTF está danificado.");
                // Must come before the pop: it looks at the state of the closing group and at that
                // of its parent.
                FecharGrupo();
                pilha_.pop_back();
                --profundidade;
                if (profundidade == 0) break;
            } else if (ch == '\\') {
                ++p_;
                PalavraControle();
            } else if (ch == '\r' || ch == '\n') {
                // Bare line ends are only layout in RTF; those that count are written as \par or
                // \line.
                ++p_;
            } else {
                ++p_;
                Caractere(ch);
            }
        }
        // Blank space and zero bytes after the last brace are accepted; anything else there counts
        // as damage, as does a group left open.
        while (p_ < t_.size() && (std::isspace(static_cast<unsigned char>(t_[p_])) || t_[p_] == '\0'))
            ++p_;
        if (profundidade != 0 || p_ < t_.size()) return Falha(erro, "O arquivo RTF está danificado.");
        // Text after the last \par still becomes a paragraph, and a table that reaches the end of
        // the text is still open until closed here.
        if (!trechos_.empty()) FimParagrafo(false);
        FecharTabela();
        return std::move(doc_);
    }

private:
    static std::optional<DocumentoRico> Falha(std::string* erro, const char* m) {
        if (erro) *erro = m;
        return std::nullopt;
    }
    EstadoGrupo& E() { return pilha_.back(); }

    // Called with p_ just after the backslash. Either a single symbol follows, or a word of
    // letters with an optional signed number, as in \li300 or \b0.
    void PalavraControle() {
        if (p_ >= t_.size()) return;
        const char ch = t_[p_];
        if (!std::isalpha(static_cast<unsigned char>(ch))) {
            ++p_;
            switch (ch) {
            case '\\':
            case '{':
            case '}': Caractere(ch); break;
            case '\'': {
                if (p_ + 2 <= t_.size()) {
                    const std::string h(t_.substr(p_, 2));
                    p_ += 2;
                    Byte(char(std::strtol(h.c_str(), nullptr, 16)));
                }
                break;
            }
            case '*': asterisco_ = true; break;
            // A non-breaking space is byte A0 in Windows-1252. The non-breaking hyphen below has
            // no byte of its own there and becomes a plain one.
            case '~': Caractere('\xA0'); break;
            case '_': Caractere('-'); break;
            // A backslash at the end of a line means the same as \par.
            case '\r':
            case '\n': FimParagrafo(false); break;
            default: break;
            }
            return;
        }
        const std::size_t ini = p_;
        while (p_ < t_.size() && std::isalpha(static_cast<unsigned char>(t_[p_])))
            ++p_;
        const std::string palavra(t_.substr(ini, p_ - ini));
        bool temParam = false;
        long param = 0;
        if (p_ < t_.size() && (t_[p_] == '-' || std::isdigit(static_cast<unsigned char>(t_[p_])))) {
            const std::size_t ip = p_;
            ++p_;
            while (p_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[p_])))
                ++p_;
            param = std::strtol(std::string(t_.substr(ip, p_ - ip)).c_str(), nullptr, 10);
            temParam = true;
        }
        // One blank after a control word belongs to the word and is not text; a second blank would
        // be.
        if (p_ < t_.size() && t_[p_] == ' ') ++p_;
        // The mark \* counts for the next control word alone, so it is taken and cleared before
        // the word is carried out.
        const bool ast = asterisco_;
        asterisco_ = false;
        Controle(palavra, temParam, param, ast);
    }

    // Carries out one control word according to the destination of the group. The order matters:
    // words that open a destination or are our own marks come first, then the groups to skip, then
    // the words of each table, and what is left belongs to the body.
    void Controle(const std::string& w, bool temParam, long n, bool asterisco) {
        auto& e = E();
        if (e.Dest == Destino::Ignorar) return;
        // Destinations.
        if (w == "fonttbl") { e.Dest = Destino::Fontes; return; }
        if (w == "colortbl") { e.Dest = Destino::Cores; return; }
        if (w == "stylesheet") { e.Dest = Destino::Estilos; return; }
        if (w == "pict") {
            e.Dest = Destino::Figura;
            figura_ = {};
            figura_.Alinhamento = alinhamento_;
            hex_.clear();
            png_ = false;
            centroVertical_ = false;
            return;
        }
        // This and the tests down to the hypertext mark stand before the one for the asterisk,
        // because these words are written in \* groups that would otherwise be skipped.
        if (w == "bkmkstart") { e.Dest = Destino::Marca; marca_.clear(); return; }
        if (w == "cs" && e.Dest == Destino::Estilos) { entrada_.Caractere = true; entrada_.Numero = int(n); return; }
        if (w == "qmcentrovertical" && e.Dest == Destino::Figura) {
            centroVertical_ = true;
            // The mark's group turns into a skipped one, so closing it does not finish the picture
            // around it.
            e.Dest = Destino::Ignorar;
            return;
        }
        if (w == "qmhipertexto" && e.Dest == Destino::Estilos) {
            entrada_.Hipertexto = true;
            // As a skipped group, this one does not reset the style entry around it when it
            // closes, so the name that follows still joins the same entry.
            e.Dest = Destino::Ignorar;
            return;
        }
        // Groups whose text is not body text even without a \* before them. For a field only the
        // instruction is skipped; its result is read as ordinary text.
        static const char* ignorados[] = {"info", "header", "headerl", "headerr", "headerf", "footer", "footerl",
                                          "footerr", "footerf", "footnote", "pntext", "fldinst", "object", "nonshppict",
                                          "themedata", "colorschememapping", "latentstyles", "datastore"};
        if (asterisco || std::find_if(std::begin(ignorados), std::end(ignorados), [&](const char* x) { return w == x; }) !=
                             std::end(ignorados)) {
            e.Dest = Destino::Ignorar;
            return;
        }
        if (e.Dest == Destino::Cores) {
            // Each component replaces its own 8 bits and keeps the other two; the semicolon that
            // ends the entry stores the colour.
            if (w == "red") cor_ = (cor_ & 0x00FFFF) | (std::uint32_t(n & 0xFF) << 16);
            else if (w == "green") cor_ = (cor_ & 0xFF00FF) | (std::uint32_t(n & 0xFF) << 8);
            else if (w == "blue") cor_ = (cor_ & 0xFFFF00) | std::uint32_t(n & 0xFF);
            return;
        }
        if (e.Dest == Destino::Fontes) {
            if (w == "f") numeroFonte_ = int(n);
            return;
        }
        if (e.Dest == Destino::Figura) {
            if (w == "pngblip") png_ = true;
            else if (w == "picw") figura_.Largura = int(n);
            else if (w == "pich") figura_.Altura = int(n);
            else if (w == "picwgoal") larguraMeta_ = int(n);
            else if (w == "pichgoal") alturaMeta_ = int(n);
            return;
        }
        if (e.Dest == Destino::Estilos) {
            if (w == "s") entrada_.Numero = int(n);
            else if (w == "ql") entrada_.Alinh = Alinhar::Esquerda;
            else if (w == "qc") entrada_.Alinh = Alinhar::Centro;
            else if (w == "qr") entrada_.Alinh = Alinhar::Direita;
            else if (w == "qj") entrada_.Alinh = Alinhar::Justificado;
            else if (w == "li") entrada_.Recuo = std::max(0, int(n) / TwipsPorPixel);
            else if (w == "cbpat") entrada_.FundoPar = int(n);
            else Aparencia(entrada_.Car, w, temParam, n);
            return;
        }
        // Body.
        if (w == "par") FimParagrafo(false);
        else if (w == "cell") FimParagrafo(true);
        else if (w == "row") FimLinha();
        else if (w == "pard") {
            // Back to a plain paragraph outside any table; \intbl has to come again for the next
            // one to belong to a cell.
            estiloPar_ = -1;
            alinhamento_ = Alinhar::Esquerda;
            recuo_ = 0;
            fundoPar_ = 0;
            naTabela_ = false;
            bordaBase_ = false;
            bordaPar_ = false;
        } else if (w == "plain") e.Car = Aspecto{};
        else if (w == "s") estiloPar_ = int(n);
        else if (w == "ql") alinhamento_ = Alinhar::Esquerda;
        else if (w == "qc") alinhamento_ = Alinhar::Centro;
        else if (w == "qr") alinhamento_ = Alinhar::Direita;
        else if (w == "qj") alinhamento_ = Alinhar::Justificado;
        else if (w == "intbl") naTabela_ = true;
        else if (w == "li") recuo_ = std::max(0, int(n) / TwipsPorPixel);
        else if (w == "cbpat") fundoPar_ = int(n);
        else if (w == "trowd") {
            // A row definition starts afresh. The cells read so far are not touched: they wait in
            // linha_ for \row.
            defs_.clear();
            pendente_ = DefCelula{};
        } else if (w == "trgaph") preenchimento_ = int(n) / TwipsPorPixel;
        else if (w == "cellx") {
            pendente_.Direita = int(n);
            defs_.push_back(pendente_);
            pendente_ = DefCelula{};
            bordaPar_ = false;
        } else if (w == "clbrdrl" || w == "clbrdrt" || w == "clbrdrr" || w == "clbrdrb") {
            lado_ = w == "clbrdrl" ? 0 : w == "clbrdrt" ? 1 : w == "clbrdrr" ? 2 : 3;
            pendente_.Borda[lado_] = true;
            // From here the \brdr words describe a cell border, not the paragraph's; bordaPar_ is
            // what tells the two apart, since both use the same words.
            bordaPar_ = false;
        } else if (w == "brdrb") {
            // A paragraph's bottom border may turn out to be a rule. Whether it is one is decided
            // in FimParagrafo, once it is known that no text came.
            bordaBase_ = bordaPar_ = true;
            regua_ = Regua{};
        } else if (w == "brdrnone") {
            if (bordaPar_) bordaBase_ = false;
            else if (lado_ >= 0) pendente_.Borda[lado_] = false;
        } else if (w == "brdrs" || w == "brdrdb" || w == "brdrdot") {
            if (bordaPar_) regua_.Estilo = w == "brdrdb" ? EstiloRegua::Dupla : w == "brdrdot" ? EstiloRegua::Pontilhada
                                                                                                : EstiloRegua::Simples;
        } else if (w == "brdrw") {
            if (bordaPar_) regua_.Largura = std::max(1, int(n) / TwipsPorPixel);
            else larguraBorda_ = std::max(1, int(n) / TwipsPorPixel);
        } else if (w == "brdrcf") {
            if (bordaPar_) regua_.Cor = Cor(int(n));
            else corBorda_ = Cor(int(n));
        } else if (w == "tab") Caractere('\t');
        else if (w == "line") Caractere('\n');
        else if (w == "uc") e.PularUnicode = int(n);
        else if (w == "u") {
            // The parameter is a signed 16-bit number, so codes from 32768 up arrive negative:
            // -4096 stands for 61440. The code is then spelled in UTF-8 to be converted: 8364, the
            // euro sign, gives E2 82 AC.
            long cp = n < 0 ? n + 65536 : n;
            char utf8[5] = {};
            if (cp < 0x80) utf8[0] = char(cp);
            else if (cp < 0x800) utf8[0] = char(0xC0 | (cp >> 6)), utf8[1] = char(0x80 | (cp & 0x3F));
            else utf8[0] = char(0xE0 | (cp >> 12)), utf8[1] = char(0x80 | ((cp >> 6) & 0x3F)), utf8[2] = char(0x80 | (cp & 0x3F));
            for (char c : Utf8ParaAnsi(utf8))
                Caractere(c);
            // The fallback characters stand for the same character in readers without Unicode;
            // keeping them would show it twice.
            PularSubstitutos(e.PularUnicode);
        } else Aparencia(e.Car, w, temParam, n);
    }

    // Serves body text and style sheet entries alike. Words it does not know are ignored, which is
    // where the unknown words of the body end up.
    static void Aparencia(Aspecto& a, const std::string& w, bool temParam, long n) {
        // A switch such as \b turns on without a number or with one other than zero; \b0 turns it
        // off.
        const bool liga = !temParam || n != 0;
        if (w == "cs") a.Cs = int(n);
        else if (w == "f") a.Fonte = int(n);
        else if (w == "fs") a.MeiosPontos = int(n);
        else if (w == "b") a.Negrito = liga;
        else if (w == "i") a.Italico = liga;
        else if (w == "ul") a.Sublinhado = liga;
        else if (w == "ulnone") a.Sublinhado = false;
        else if (w == "cf") a.Cor = int(n);
        else if (w == "chcbpat" || w == "highlight") a.Fundo = int(n);
    }

    // The fallback characters after \u (each \'hh or character counts as one).
    void PularSubstitutos(int n) {
        while (n-- > 0 && p_ < t_.size()) {
            // An escaped byte is four characters long, \'hh, and counts as one. A brace or any
            // other control word ends the fallback early, so that group nesting is not disturbed.
            if (t_[p_] == '\\' && p_ + 1 < t_.size() && t_[p_ + 1] == '\'') p_ += 4;
            else if (t_[p_] == '{' || t_[p_] == '}' || t_[p_] == '\\') break;
            else ++p_;
        }
    }

    void Caractere(char c) { Byte(c); }

    // Every character of data ends up here, and the destination of the group decides what it
    // means: part of a font or style name, the end of a table entry, a hex digit, a bookmark name
    // or text.
    void Byte(char c) {
        auto& e = E();
        switch (e.Dest) {
        case Destino::Ignorar: return;
        case Destino::Fontes:
            if (c == ';') {
                fontes_[numeroFonte_] = Aparar(nomeFonte_);
                nomeFonte_.clear();
            } else nomeFonte_ += c;
            return;
        case Destino::Cores:
            if (c == ';') {
                // The first semicolon comes before any colour and so stores 0 as entry 0, which
                // keeps the positions in cores_ equal to the numbers in the file.
                cores_.push_back(cor_);
                cor_ = 0;
            }
            return;
        case Destino::Estilos:
            if (c == ';') FimEntradaEstilo();
            else entrada_.Nome += c;
            return;
        case Destino::Figura:
            if (std::isxdigit(static_cast<unsigned char>(c))) hex_ += c;
            return;
        case Destino::Marca: marca_ += c; return;
        case Destino::Texto: break;
        }
        // Neighbouring characters of one style join into one run. A picture always ends the run
        // before it, since a picture run holds no text.
        const int estilo = EstiloDe(e.Car);
        if (trechos_.empty() || trechos_.back().Estilo != estilo || trechos_.back().Figura())
            trechos_.push_back({std::string(), estilo});
        trechos_.back().Texto += c;
    }

    // Finishes what the group was collecting. Comparing with the parent's destination makes sure
    // this happens at the outer group of a picture or bookmark and not at groups nested in it.
    void FecharGrupo() {
        auto& e = E();
        const Destino pai = pilha_.size() >= 2 ? pilha_[pilha_.size() - 2].Dest : Destino::Texto;
        if (e.Dest == Destino::Figura && pai != Destino::Figura && pai != Destino::Ignorar) {
            if (png_) {
                // Two digits make a byte; a single digit left at the end is ignored. Pictures in
                // other formats than PNG leave no run at all.
                for (std::size_t i = 0; i + 1 < hex_.size(); i += 2)
                    figura_.Png += char(std::strtol(hex_.substr(i, 2).c_str(), nullptr, 16));
                // The goal size in twips, when given, wins over \picw and \pich: 1500 twips are
                // 100 pixels.
                if (larguraMeta_ > 0) figura_.Largura = larguraMeta_ / TwipsPorPixel;
                if (alturaMeta_ > 0) figura_.Altura = alturaMeta_ / TwipsPorPixel;
                // A run of the paragraph; a paragraph of nothing but one picture becomes a
                // picture item when it ends.
                Trecho t;
                t.Png = std::move(figura_.Png);
                t.Largura = figura_.Largura, t.Altura = figura_.Altura;
                t.CentroVertical = centroVertical_;
                t.Estilo = trechos_.empty() ? 0 : trechos_.back().Estilo;
                trechos_.push_back(std::move(t));
            }
            // Cleared here because \pict does not do it; otherwise a picture without goal sizes
            // would take those of the one before.
            larguraMeta_ = alturaMeta_ = 0;
        } else if (e.Dest == Destino::Marca && pai != Destino::Marca) {
            // A checkpoint is an item of its own, so the paragraph and the table in progress are
            // put into the document first to keep the order.
            if (!trechos_.empty()) FimParagrafo(false);
            FecharTabela();
            doc_.Itens.emplace_back(PontoControle{Aparar(marca_)});
        } else if (e.Dest == Destino::Estilos && pai == Destino::Estilos) {
            entrada_ = {};
        }
    }

    // Runs at the semicolon that ends a style entry. The number the file uses is mapped to the
    // position the style gets in our sheet, read from the size before the append. File numbers and
    // positions differ: character style 10 may well be text style 0.
    void FimEntradaEstilo() {
        if (entrada_.Caractere) {
            EstiloTexto t = Estilo(entrada_.Car);
            t.Nome = Aparar(entrada_.Nome);
            t.Hipertexto = entrada_.Hipertexto;
            numerosTexto_[entrada_.Numero] = int(doc_.EstilosTexto.size());
            doc_.EstilosTexto.push_back(std::move(t));
        } else {
            numerosPar_[entrada_.Numero] = int(doc_.EstilosParagrafo.size());
            EstiloParagrafo p{Aparar(entrada_.Nome), entrada_.Alinh, entrada_.Recuo};
            if (entrada_.FundoPar > 0) p.Fundo = Cor(entrada_.FundoPar);
            doc_.EstilosParagrafo.push_back(std::move(p));
        }
        entrada_ = {};
    }

    // Entry 0 of the colour table is the automatic colour.
    std::uint32_t Cor(int i) const { return i >= 0 && std::size_t(i) < cores_.size() ? cores_[std::size_t(i)] : 0; }

    EstiloTexto Estilo(const Aspecto& a) const {
        EstiloTexto t;
        const auto f = fontes_.find(a.Fonte);
        t.Fonte = f != fontes_.end() ? f->second : "Tahoma";
        // Half-points to points, rounded down: 17 becomes 8.
        t.Tamanho = a.MeiosPontos / 2;
        t.Negrito = a.Negrito, t.Italico = a.Italico, t.Sublinhado = a.Sublinhado;
        t.Cor = Cor(a.Cor);
        if (a.Fundo > 0) t.Fundo = Cor(a.Fundo);
        return t;
    }

    // A character style number known from the style sheet decides alone, whatever the direct
    // formatting says. Without one the looks are compared with the sheet, and a style is added if
    // none fits.
    int EstiloDe(const Aspecto& a) {
        const auto i = numerosTexto_.find(a.Cs);
        if (i != numerosTexto_.end()) return i->second;
        EstiloTexto t = Estilo(a);
        for (std::size_t k = 0; k < doc_.EstilosTexto.size(); ++k) {
            // Name and hypertext mark are copied from the candidate, so that the comparison below
            // depends on the looks alone.
            t.Nome = doc_.EstilosTexto[k].Nome;
            t.Hipertexto = doc_.EstilosTexto[k].Hipertexto;
            if (doc_.EstilosTexto[k] == t) return int(k);
        }
        t.Nome = "Estilo " + std::to_string(doc_.EstilosTexto.size());
        t.Hipertexto = false;
        doc_.EstilosTexto.push_back(std::move(t));
        return int(doc_.EstilosTexto.size() - 1);
    }

    // Unlike a text style, the paragraph's style number holds only if that style looks like the
    // formatting in force. Otherwise the first style with these looks is taken, or a new one
    // added.
    int EstiloParagrafoAtual() {
        EstiloParagrafo atual{"Estilo " + std::to_string(doc_.EstilosParagrafo.size()), alinhamento_, recuo_};
        if (fundoPar_ > 0) atual.Fundo = Cor(fundoPar_);
        const auto i = numerosPar_.find(estiloPar_);
        if (i != numerosPar_.end() && MesmaAparencia(doc_.EstilosParagrafo[std::size_t(i->second)], atual))
            return i->second;
        for (std::size_t k = 0; k < doc_.EstilosParagrafo.size(); ++k)
            if (MesmaAparencia(doc_.EstilosParagrafo[k], atual)) return int(k);
        doc_.EstilosParagrafo.push_back(std::move(atual));
        return int(doc_.EstilosParagrafo.size() - 1);
    }

    // Ends the paragraph in progress and decides what it becomes: part of a cell, a picture item,
    // a rule or an ordinary paragraph. `fimCelula` is set for \cell, which also ends the cell.
    void FimParagrafo(bool fimCelula) {
        Paragrafo p;
        p.Estilo = EstiloParagrafoAtual();
        p.Trechos = std::move(trechos_);
        trechos_.clear();
        if (naTabela_ || fimCelula) {
            if (linha_.empty()) linha_.emplace_back();
            // A cell written empty (no paragraph style) holds no paragraph.
            if (!(fimCelula && p.Trechos.empty() && celulaVazia_ && estiloPar_ < 0))
                linha_.back().Paragrafos.push_back(std::move(p));
            celulaVazia_ = false;
            if (fimCelula) {
                // The last element of linha_ is always the cell being filled, so a new one is
                // opened at once; FimLinha drops it again if nothing came into it.
                linha_.emplace_back();
                celulaVazia_ = true;
            }
            return;
        }
        // The first paragraph outside the table is what ends it; rows alone do not tell that no
        // further row follows.
        FecharTabela();
        if (p.Trechos.size() == 1 && p.Trechos[0].Figura()) {
            Figura f;
            f.Png = std::move(p.Trechos[0].Png);
            f.Largura = p.Trechos[0].Largura, f.Altura = p.Trechos[0].Altura;
            f.Alinhamento = alinhamento_;
            doc_.Itens.emplace_back(std::move(f));
            return;
        }
        if (bordaBase_ && p.Trechos.empty()) {
            doc_.Itens.emplace_back(regua_);
            return;
        }
        doc_.Itens.emplace_back(std::move(p));
    }

    // Pairs the cells read with their definitions by position and stores the row. Cells beyond the
    // definitions keep their default borders and no width.
    void FimLinha() {
        if (!linha_.empty() && linha_.back().Paragrafos.empty() && celulaVazia_) linha_.pop_back();
        for (std::size_t c = 0; c < linha_.size(); ++c) {
            if (c < defs_.size()) {
                // Edges back to widths: right edges 1500 and 2250 give 100 and 50 pixels.
                const int esquerda = c == 0 ? 0 : defs_[c - 1].Direita;
                // Widths belong to the first row; a later row names its own only when it differs.
                const int w = (defs_[c].Direita - esquerda) / TwipsPorPixel;
                if (linhas_.empty() || c >= linhas_.front().size() || linhas_.front()[c].LarguraPreferida != w)
                    linha_[c].LarguraPreferida = w;
                linha_[c].BordaEsquerda = defs_[c].Borda[0];
                linha_[c].BordaTopo = defs_[c].Borda[1];
                linha_[c].BordaDireita = defs_[c].Borda[2];
                linha_[c].BordaBase = defs_[c].Borda[3];
            }
        }
        linhas_.push_back(std::move(linha_));
        linha_.clear();
        celulaVazia_ = true;
        naTabela_ = false;
    }

    // Does nothing when no row is waiting, so callers need not ask whether a table is open. A row
    // whose \row never came is finished first.
    void FecharTabela() {
        if (!linha_.empty()) FimLinha();
        if (linhas_.empty()) return;
        // Rows may differ in length; the table is as wide as the longest one, and shorter rows
        // keep the cells the table was made with.
        std::size_t colunas = 0;
        for (const auto& l : linhas_)
            colunas = std::max(colunas, l.size());
        Tabela t(int(linhas_.size()), int(colunas));
        for (std::size_t l = 0; l < linhas_.size(); ++l)
            for (std::size_t c = 0; c < linhas_[l].size(); ++c)
                t.Em(int(l), int(c)) = std::move(linhas_[l][c]);
        t.Preenchimento = preenchimento_;
        t.LarguraBordaCelula = larguraBorda_;
        t.CorBorda = corBorda_;
        linhas_.clear();
        if (t.Linhas > 0) doc_.Itens.emplace_back(std::move(t));
    }

    // The style sheet entry being read. One entry serves both kinds of style; Caractere, set by
    // \cs, says whether the character looks or the paragraph fields count.
    struct EntradaEstilo {
        bool Caractere = false, Hipertexto = false;
        int Numero = 0;
        Alinhar Alinh = Alinhar::Esquerda;
        int Recuo = 0, FundoPar = 0;
        Aspecto Car;
        std::string Nome;
    };

    std::string_view t_;
    std::size_t p_ = 0;
    // One state per open group, above the base state that Ler puts in.
    std::vector<EstadoGrupo> pilha_;
    bool asterisco_ = false;
    DocumentoRico doc_;
    std::map<int, std::string> fontes_;
    int numeroFonte_ = 0;
    std::string nomeFonte_;
    std::vector<std::uint32_t> cores_;
    std::uint32_t cor_ = 0;
    EntradaEstilo entrada_;
    // From the style numbers of the file to positions in the sheets of doc_.
    std::map<int, int> numerosTexto_, numerosPar_;
    // Paragraph being read.
    std::vector<Trecho> trechos_;
    // The \s number of the paragraph, -1 when it names none.
    int estiloPar_ = -1;
    Alinhar alinhamento_ = Alinhar::Esquerda;
    int recuo_ = 0, fundoPar_ = 0;
    bool naTabela_ = false, bordaBase_ = false, bordaPar_ = false, centroVertical_ = false;
    Regua regua_;
    // Table being read.
    std::vector<DefCelula> defs_;
    // The cell under definition; \cellx completes it and moves it to defs_.
    DefCelula pendente_;
    // The side last named by a \clbrdr word, which a following \brdrnone turns off; -1 before the
    // first.
    int lado_ = -1;
    std::vector<Celula> linha_;
    // True until a paragraph ends in the current cell.
    bool celulaVazia_ = true;
    // Finished rows of the table in progress, still without a common number of columns.
    std::vector<std::vector<Celula>> linhas_;
    int preenchimento_ = 2, larguraBorda_ = 1;
    std::uint32_t corBorda_ = 0;
    // Picture and checkpoint being read.
    Figura figura_;
    std::string hex_, marca_;
    bool png_ = false;
    int larguraMeta_ = 0, alturaMeta_ = 0;
};

} // namespace

// The result is plain ASCII: byte E7 becomes \'e7. The blank after \tab and \line ends the control
// word, so that a letter following in the text does not join it. A carriage return is dropped, so
// a CR LF pair gives a single \line.
std::string EscaparRtf(std::string_view texto) {
    std::string s;
    s.reserve(texto.size());
    static const char hex[] = "0123456789abcdef";
    for (const char c : texto) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '\\' || c == '{' || c == '}') {
            s += '\\';
            s += c;
        } else if (c == '\t') {
            s += "\\tab ";
        } else if (c == '\n') {
            s += "\\line ";
        } else if (b < 32) {
            // Other control characters have no place in a report text.
        } else if (b > 127) {
            s += "\\'";
            s += hex[b >> 4];
            s += hex[b & 15];
        } else {
            s += c;
        }
    }
    return s;
}

std::string GravarRtf(const DocumentoRico& doc, const std::vector<bool>& manterComSeguinte,
                      const std::vector<InicioPagina>& paginas) {
    return GravadorRtf(doc, manterComSeguinte, paginas).Gravar();
}

std::optional<DocumentoRico> LerRtf(std::string_view rtf, std::string* erro) {
    return LeitorRtf(rtf).Ler(erro);
}

} // namespace plat
