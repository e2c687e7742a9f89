#pragma once
// Rich-text documents: text and paragraph styles addressed by index, paragraphs made of runs,
// horizontal rules, pictures, tables with per-side cell borders and named checkpoints. One
// model serves every report of the suite; it is written and read as RTF and in our own
// binary ".rvf" format. Every text is Windows-1252.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace plat {

enum class Alinhar : std::uint8_t { Esquerda = 0, Centro = 1, Direita = 2, Justificado = 3 };

struct EstiloTexto {
    std::string Nome;
    std::string Fonte = "Tahoma";
    int Tamanho = 8;           // points
    std::uint32_t Cor = 0;     // 0xRRGGBB
    bool Negrito = false, Italico = false, Sublinhado = false;
    bool Hipertexto = false;
    std::optional<std::uint32_t> Fundo{}; // 0xRRGGBB; none = transparent
    // A style the document was made with; styles added while editing are not, and go away
    // when no text uses them any more.
    bool Padrao = true;
    bool operator==(const EstiloTexto&) const = default;
};

struct EstiloParagrafo {
    std::string Nome;
    Alinhar Alinhamento = Alinhar::Esquerda;
    int RecuoEsquerdo = 0;                // pixels
    std::optional<std::uint32_t> Fundo{}; // 0xRRGGBB; none = transparent
    bool Padrao = true;
    bool operator==(const EstiloParagrafo&) const = default;
};

struct Trecho {
    std::string Texto;
    int Estilo = 0; // text style
    // A picture in the line instead of text (its PNG bytes; Texto is then empty), on the
    // text's baseline or centred on the line.
    std::string Png{};
    int Largura = 0, Altura = 0;
    bool CentroVertical = false;
    bool Figura() const { return !Png.empty(); }
    bool operator==(const Trecho&) const = default;
};

struct Paragrafo {
    int Estilo = 0; // paragraph style
    std::vector<Trecho> Trechos;
    std::string Texto() const;
    bool operator==(const Paragrafo&) const = default;
};

enum class EstiloRegua : std::uint8_t { Simples = 0, Dupla = 1, Pontilhada = 2 };

struct Regua {
    int Largura = 2; // pixels
    EstiloRegua Estilo = EstiloRegua::Simples;
    std::uint32_t Cor = 0;
    bool operator==(const Regua&) const = default;
};

// A picture as its encoded bytes (PNG), shown at its size in pixels, in a paragraph of its own
// (pictures within a line are runs of their paragraph).
struct Figura {
    std::string Png;
    int Largura = 0, Altura = 0;
    Alinhar Alinhamento = Alinhar::Centro;
    bool operator==(const Figura&) const = default;
};

// A named place in the document (a jump target).
struct PontoControle {
    std::string Nome;
    bool operator==(const PontoControle&) const = default;
};

struct Celula {
    std::vector<Paragrafo> Paragrafos;
    int LarguraPreferida = 0; // pixels; 0 = as the table lays it out
    bool BordaEsquerda = true, BordaTopo = true, BordaDireita = true, BordaBase = true;
    bool operator==(const Celula&) const = default;
};

struct Tabela {
    Tabela() = default;
    Tabela(int linhas, int colunas);
    // Copied and moved out of line: inlined into the moves of a document item, the member-wise
    // copy is read by the optimiser as reading a table where the item holds something else.
    Tabela(const Tabela&);
    Tabela(Tabela&&) noexcept;
    Tabela& operator=(const Tabela&);
    Tabela& operator=(Tabela&&) noexcept;
    ~Tabela();
    int Linhas = 0, Colunas = 0;
    std::vector<Celula> Celulas; // row after row
    int LarguraPreferida = 0;    // pixels; 0 = sum of the columns
    int Preenchimento = 2;       // cell padding, pixels
    int LarguraBordaCelula = 1;  // pixels
    std::uint32_t CorBorda = 0;
    // On paper: the first LinhasCabecalho rows head the table, stay on the page of the row after
    // them and are repeated atop each page the table continues on; a row marked in
    // JuntaComSeguinte stays on the page of the row after it (the lines of one item). Neither
    // goes into a ".rvf".
    int LinhasCabecalho = 0;
    std::vector<bool> JuntaComSeguinte; // by row; a row past its end is not marked
    bool Junta(int linha) const { return linha >= 0 && std::size_t(linha) < JuntaComSeguinte.size() && JuntaComSeguinte[std::size_t(linha)]; }
    Celula& Em(int linha, int coluna) { return Celulas[std::size_t(linha * Colunas + coluna)]; }
    const Celula& Em(int linha, int coluna) const { return Celulas[std::size_t(linha * Colunas + coluna)]; }
    // Column width: the preferred width of its first cell that gives one.
    int LarguraColuna(int coluna) const;
    bool operator==(const Tabela&) const = default;
};

class DocumentoRico;

// The table as paper takes it: a table whose lines stack as the aligned paragraphs of the cells of
// its one body row (the reports' tables) gets a row per line under its first row, which heads it.
// Any other table is returned as it is.
Tabela TabelaNoPapel(const Tabela& t);
// Columns wider in sum than `largura` pixels (96 ppi) are sized as their texts need (a heading may
// wrap between its words, a value never), the room left given back in proportion to what each
// lost; when even that does not fit, the table's text takes smaller sizes (styles added to the
// sheet, in the order of the styles they stand for), down to 6 points. `aoTexto`: a table that
// fits is sized so too, so that no column is narrower than its widest value (the reports' tables).
void AjustarTabelaALargura(DocumentoRico& doc, Tabela& t, int largura, bool aoTexto = false);

using ItemDocumento = std::variant<Paragrafo, Regua, Figura, Tabela, PontoControle>;

class DocumentoRico {
public:
    std::vector<EstiloTexto> EstilosTexto;
    std::vector<EstiloParagrafo> EstilosParagrafo;
    std::vector<ItemDocumento> Itens;

    // Items only; the style sheet stays.
    void Limpar() { Itens.clear(); }
    bool Vazio() const { return Itens.empty(); }
    void AdicionarParagrafo(std::string texto, int estiloTexto = 0, int estiloParagrafo = 0);
    // Appends to the last paragraph; starts one when the last item is not a paragraph.
    void AcrescentarTexto(std::string texto, int estiloTexto = 0);
    // A picture in the line of the last paragraph; after a picture item, beside that picture;
    // else a paragraph is started.
    void AcrescentarFigura(std::string png, int largura, int altura, bool centroVertical);
    void AdicionarRegua(const Regua& r = {}) { Itens.emplace_back(r); }
    void AdicionarFigura(Figura f) { Itens.emplace_back(std::move(f)); }
    void AdicionarTabela(Tabela t) { Itens.emplace_back(std::move(t)); }
    void AdicionarPontoControle(std::string nome) { Itens.emplace_back(PontoControle{std::move(nome)}); }

    // The text, one line per paragraph (table cells in row order, tab-separated per row line).
    std::string TextoPlano() const;
    bool operator==(const DocumentoRico&) const = default;
};

// The page of the RTF files: A4 with 2 cm margins (twips); AlturaUtilPaginaRtf in pixels. A table meant for paper keeps its
// columns within LarguraUtilPaginaRtf pixels (96 ppi), or other readers cut it at the margin.
constexpr int LarguraPaginaRtf = 11906, AlturaPaginaRtf = 16838, MargemPaginaRtf = 1134;
constexpr int LarguraUtilPaginaRtf = (LarguraPaginaRtf - 2 * MargemPaginaRtf) / 15;
constexpr int AlturaUtilPaginaRtf = (AlturaPaginaRtf - 2 * MargemPaginaRtf) / 15;

// The width in pixels (96 ppi) that a line of text takes in a report, at `pontos` points: an
// upper bound over the sans-serif faces a reader puts in place of the report's font (the
// widest of them, DejaVu Sans, with every advance rounded up by the hinting), so that a column
// sized by it holds the text on one line wherever the document is shown.
double LarguraTexto(std::string_view texto, int pontos, bool negrito);

// The style sheet every report of the suite addresses by position: text styles "Texto",
// "Negrito", "Titulo", "SubTitulo" (titles in `tamanhoTitulos` points), "Jump 1", "Jump 2";
// paragraph styles "Esquerda", "Centralizado", "Direita", "Justificado". No items.
DocumentoRico DocumentoRelatorio(int tamanhoTitulos);

// ---- Editing --------------------------------------------------------------------------------
// An edit changes one attribute of a style: the style is copied, the copy changed, and the
// index of a style that already looks like the copy is answered, else the copy is appended
// as a style of the edit (not Padrao). Looks are every attribute but the name and Padrao.
enum class ConversaoTexto { Negrito = 1, Italico = 2, Sublinhado = 3, Fonte = 4, FonteInteira = 5, Tamanho = 6,
                            Cor = 7, Fundo = 8 };
struct ValoresConversaoTexto {
    bool Ligado = false;                // Negrito, Italico, Sublinhado
    std::string Fonte;                  // Fonte, FonteInteira
    int Tamanho = 10;                   // Tamanho, FonteInteira
    bool Negrito = false, Italico = false, Sublinhado = false; // FonteInteira
    std::uint32_t Cor = 0;              // Cor, FonteInteira (0xRRGGBB)
    std::optional<std::uint32_t> Fundo; // Fundo
};
int ConverterEstiloTexto(DocumentoRico& doc, int estilo, ConversaoTexto codigo, const ValoresConversaoTexto& v);

enum class ConversaoParagrafo { Alinhamento = 1, AumentarRecuo = 2, DiminuirRecuo = 3, Fundo = 4 };
struct ValoresConversaoParagrafo {
    Alinhar Alinhamento = Alinhar::Esquerda;
    std::optional<std::uint32_t> Fundo;
};
// The left indent moves by 20 pixels, between 0 and 200.
int ConverterEstiloParagrafo(DocumentoRico& doc, int estilo, ConversaoParagrafo codigo,
                             const ValoresConversaoParagrafo& v);
bool MesmaAparencia(const EstiloTexto& a, const EstiloTexto& b);
bool MesmaAparencia(const EstiloParagrafo& a, const EstiloParagrafo& b);
// Removes the styles of edits that no text or paragraph uses and renumbers the rest.
void RemoverEstilosSemUso(DocumentoRico& doc);

// ---- RTF ------------------------------------------------------------------------------------
// Every user text is escaped: backslash and braces with a backslash, control characters
// dropped (tab and line feed become \tab and \line), bytes above 127 as \'hh.
std::string EscaparRtf(std::string_view texto);
// Per item of a report: whether it is a heading (every run of its text in a style `titulo`
// accepts; a table all of whose text is such) or a blank line under one. These are what a report
// keeps with the item after it on paper.
std::vector<bool> TitulosComOSeguinte(const DocumentoRico& doc, const std::function<bool(int estiloTexto)>& titulo);
// `manterComSeguinte[i]` set: item i stays on the page of the item after it (a heading and the
// blank lines under it); a table so marked keeps its rows with what follows. `paginas`: where
// pages start (a table's row after the first: the table goes on there under its header rows).
struct InicioPagina {
    std::size_t Item = 0;
    int Linha = 0;
    bool operator==(const InicioPagina&) const = default;
};
std::string GravarRtf(const DocumentoRico& doc, const std::vector<bool>& manterComSeguinte = {},
                      const std::vector<InicioPagina>& paginas = {});
// Reads RTF (ours and ordinary RTF of other writers: unknown groups are skipped). Runs and
// paragraphs take the styles their \cs and \s numbers name, else a style with their looks,
// added when the sheet has none. Nothing when the text is not RTF or its groups do not close.
std::optional<DocumentoRico> LerRtf(std::string_view rtf, std::string* erro = nullptr);

// ---- .rvf -----------------------------------------------------------------------------------
// Our binary format: the style sheets and every item, pictures included.
std::string GravarRvf(const DocumentoRico& doc);
std::optional<DocumentoRico> LerRvf(std::string_view dados, std::string* erro = nullptr);

// ---- .rvf written as it is produced ---------------------------------------------------------
// A report's table is held until it is complete: the format writes a cell's count of paragraphs
// before them, and a report fills its columns line by line. Each cell keeps its paragraphs
// already encoded, never as objects: a table of results holds one paragraph per value.
class TabelaRvf {
public:
    struct Celula {
        int LarguraPreferida = 0;
        bool BordaEsquerda = true, BordaTopo = true, BordaDireita = true, BordaBase = true;
        std::uint32_t NumParagrafos = 0;
        std::string Bytes; // the paragraphs as the file has them
    };
    TabelaRvf() = default;
    TabelaRvf(int linhas, int colunas);
    int Linhas = 0, Colunas = 0;
    std::vector<Celula> Celulas; // row after row
    int LarguraPreferida = 0, Preenchimento = 2, LarguraBordaCelula = 1;
    std::uint32_t CorBorda = 0;
    Celula& Em(int linha, int coluna) { return Celulas[std::size_t(linha * Colunas + coluna)]; }
    const Celula& Em(int linha, int coluna) const { return Celulas[std::size_t(linha * Colunas + coluna)]; }
    // A paragraph of one run (kept even when the text is empty).
    void AcrescentarParagrafo(int linha, int coluna, std::string_view texto, int estiloTexto, int estiloParagrafo);
};

class GravacaoSegura;

// Writes a ".rvf" item by item, byte for byte what GravarRvf writes for the same document.
// Items are held in memory until a file is given; from then on they go to it as they come, and
// the count of items, which the format writes before them, is set when the file is finished.
class EscritorRvf {
public:
    // The file starts with the style sheets of `estilos` (its items are not written).
    explicit EscritorRvf(const DocumentoRico& estilos);
    ~EscritorRvf();
    EscritorRvf(const EscritorRvf&) = delete;
    EscritorRvf& operator=(const EscritorRvf&) = delete;

    void Item(const ItemDocumento& item);
    // A paragraph of one run (none when the text is empty), as DocumentoRico::AdicionarParagrafo.
    void AdicionarParagrafo(std::string texto, int estiloTexto = 0, int estiloParagrafo = 0);
    // As DocumentoRico::AcrescentarTexto: the last paragraph is held open for this.
    void AcrescentarTexto(std::string texto, int estiloTexto = 0);
    void AdicionarRegua(const Regua& r);
    void AdicionarTabela(const TabelaRvf& t);
    bool Vazio() const { return itens_ == 0 && !pendente_; }
    // No items; a file being written is dropped.
    void Limpar();

    // From now on into a temporary file beside `caminhoAnsi`, which Salvar puts in its place;
    // false (and everything kept in memory) when it cannot be created.
    bool GravarEm(std::string_view caminhoAnsi);
    // The document as a file at `caminhoAnsi` (the one given to GravarEm, if any), then empty.
    // On failure the old file is kept; so are the items, unless they were going to a file.
    bool Salvar(std::string_view caminhoAnsi);
    // The bytes of the file as it stands (no items once they go to a file).
    std::string Conteudo() const;
    // The document as it stands (read back from Conteudo).
    DocumentoRico Documento() const;

private:
    void FecharPendente();
    void Descarregar(bool tudo);
    std::string estilos_;        // marker, version and the style sheets
    std::string s_;              // items not yet in the file
    std::uint32_t itens_ = 0;
    std::optional<Paragrafo> pendente_;
    std::unique_ptr<GravacaoSegura> arquivo_;
    std::string caminho_;
};

// Files, written through a safe replacement; false (and the old file kept) on any failure.
bool SalvarRtf(std::string_view caminhoAnsi, const DocumentoRico& doc, const std::vector<bool>& manterComSeguinte = {});
bool SalvarRvf(std::string_view caminhoAnsi, const DocumentoRico& doc);
// By the file's first bytes (RTF or ".rvf"); the message says why when it fails.
std::optional<DocumentoRico> CarregarDocumento(std::string_view caminhoAnsi, std::string* erro = nullptr);

// The text styles of the document's sheet that bear one of the names.
std::function<bool(int estiloTexto)> EstilosComNome(const DocumentoRico& doc, std::vector<std::string> nomes);

} // namespace plat
