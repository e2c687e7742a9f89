/*
 * Builds a report by appending to the end of a rich-text document that the writer points to but
 * does not own. Text and pictures go straight into that document, while a table is assembled aside
 * in one slot: it is created, framed and filled there, then moved into the document, which empties
 * the slot. A chapter heading is itself a framed table and uses the same slot, so a table in
 * progress has to be inserted before a chapter starts. Heading numbers come from three counters
 * kept between calls, which makes call order decide the numbering. Separate helpers fetch pictures
 * from the module folder and replace the document's styles from a file.
 */
#include "U_RichView.h"

#include "Arquivos.h"
#include "Ini.h"
#include "Texto.h"
#include "U_Redad.h"
#include "Ui.h"

#include <QBuffer>

#include <cstring>

namespace zefira {

// The flags are tested from chapter down to subsection and the first one set wins. Starting from
// chapter 2, a chapter, a section and a subsection in turn give "3. ", "3.1. " and "3.1.1. ".
std::string CRichView::NumeroTitulo(bool capitulo, bool secao, bool subsecao) {
    if (capitulo) {
        ++Capitulo;
        // Lower counters restart here, so the first section of the new chapter is numbered 1.
        Secao = Subsecao = 0;
        return std::to_string(Capitulo) + ". ";
    }
    if (secao) {
        ++Secao;
        Subsecao = 0;
        return std::to_string(Capitulo) + "." + std::to_string(Secao) + ". ";
    }
    if (subsecao) ++Subsecao;
    return std::to_string(Capitulo) + "." + std::to_string(Secao) + "." + std::to_string(Subsecao) + ". ";
}

void CRichView::Titulo(std::string_view texto, bool capitulo, bool secao, bool subsecao, bool pontoControle) {
    // Taken before the editor check, so the counters advance even when no document is attached.
    const std::string numero = NumeroTitulo(capitulo, secao, subsecao);
    if (!Editor) return;
    LinhaEmBranco();
    const std::string t = (capitulo || secao) ? MaiusculasAcentuadas(texto) : std::string(texto);
    if (capitulo) {
        if (pontoControle) Editor->AdicionarPontoControle("Cap. " + numero);
        // Replaces whatever table was still being built.
        CriaTabela(1, 1, 600);
        FormataTabela();
        // The frame's width is the table's: a narrower cell would wrap the heading.
        TextoCelula(" " + numero + t, 0, 0, 1, 2, 0);
        InsereTabela();
    } else {
        Editor->AdicionarParagrafo(" " + numero + t, secao ? 2 : 3, 0);
    }
    LinhaEmBranco();
}

void CRichView::Texto(std::string_view texto, int estiloTexto, int estiloParagrafo) {
    if (!Editor) return;
    // Upper-casing happens once, before the split, so all the lines share it.
    std::string resto = estiloTexto == 1 ? plat::MaiusculasAnsi(texto) : std::string(texto);
    for (;;) {
        const std::size_t crlf = resto.find("\r\n");
        if (crlf == std::string::npos) {
            Editor->AdicionarParagrafo(resto, estiloTexto, estiloParagrafo);
            return;
        }
        Editor->AdicionarParagrafo(resto.substr(0, crlf), estiloTexto, estiloParagrafo);
        // A break at the very end leaves an empty remainder, which becomes a last empty paragraph:
        // "a\r\n" gives "a" and "".
        resto = resto.substr(crlf + 2, 4000);
    }
}

void CRichView::Figura(const QImage& figura, int estiloParagrafo, int alinhamentoVertical) {
    if (!Editor || figura.isNull()) return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    figura.save(&buffer, "PNG");
    // The size is passed along because PNG data contains zero bytes, at which a plain C string
    // would stop.
    std::string bytes(png.constData(), std::size_t(png.size()));
    // Paragraph style -1: in the line of the last paragraph.
    if (estiloParagrafo < 0) {
        Editor->AcrescentarFigura(std::move(bytes), figura.width(), figura.height(), alinhamentoVertical == 1);
        return;
    }
    plat::Figura f;
    f.Png = std::move(bytes);
    f.Largura = figura.width();
    f.Altura = figura.height();
    f.Alinhamento = plat::Alinhar::Esquerda;
    Editor->AdicionarFigura(std::move(f));
}

// Discards any table not yet inserted. A preferred width of zero or less leaves the table's own
// default.
void CRichView::CriaTabela(int linhas, int colunas, int larguraPreferida) {
    Tabela = std::make_unique<plat::Tabela>(linhas, colunas);
    Tabela->Preenchimento = 3;
    Tabela->LarguraBordaCelula = 1;
    Tabela->CorBorda = 0;
    if (larguraPreferida > 0) Tabela->LarguraPreferida = larguraPreferida;
    // Neighbouring cells never draw one line twice.
    for (int l = 0; l < linhas; ++l)
        for (int c = 0; c < colunas; ++c) {
            plat::Celula& cel = Tabela->Em(l, c);
            // With 2 rows and 3 columns, this loop gives a right border to column 2 and a bottom
            // border to row 1.
            cel.BordaDireita = c == colunas - 1;
            cel.BordaBase = l == linhas - 1;
        }
    if (linhas > 0 && colunas > 0) Tabela->Em(0, 0).BordaDireita = true;
}

// Overrides the shared borders set by CriaTabela, so it belongs after that call and before
// InsereTabela.
void CRichView::FormataTabela() {
    if (!Tabela) return;
    Tabela->CorBorda = kAzulTitulo;
    for (plat::Celula& c : Tabela->Celulas)
        c.BordaEsquerda = c.BordaTopo = c.BordaDireita = c.BordaBase = true;
}

void CRichView::TextoCelula(std::string_view texto, int linha, int coluna, int estiloTexto,
                            int estiloParagrafo, int larguraCelula) {
    // A position outside the table is ignored without a message, as is a call with no table open.
    if (!Tabela || linha < 0 || coluna < 0 || linha >= Tabela->Linhas || coluna >= Tabela->Colunas) return;
    plat::Celula& c = Tabela->Em(linha, coluna);
    plat::Paragrafo p;
    p.Estilo = estiloParagrafo;
    p.Trechos.push_back({"  " + std::string(texto), estiloTexto});
    // Paragraphs accumulate: a second call on the same cell adds a line below the first instead of
    // replacing it.
    c.Paragrafos.push_back(std::move(p));
    if (larguraCelula > 0) c.LarguraPreferida = larguraCelula;
}

void CRichView::InsereTabela() {
    if (!Tabela) return;
    if (Editor) Editor->AdicionarTabela(std::move(*Tabela));
    // Empties the slot so that a second call inserts nothing; without an editor the table is
    // simply dropped.
    Tabela.reset();
}

std::string MaiusculasAcentuadas(std::string_view texto) {
    // Pairs of lower and upper case in Windows-1252.
    static const char kPares[] = "ãÃõÕáÁéÉíÍóÓúÚâÂêÊîÎôÔûÛäÄëËïÏöÖüÜàÀèÈìÌòÒùÙçÇ";
    std::string r(texto);
    // Works byte by byte, which holds because the text has one byte per character; the length
    // never changes.
    for (char& c : r) {
        if (c >= 'a' && c <= 'z') {
            c = char(c - 'a' + 'A');
            continue;
        }
        // The terminating zero is left out of the count, and steps of two compare against the
        // lower-case half of each pair.
        for (std::size_t i = 0; i + 1 < sizeof kPares - 1; i += 2)
            if (c == kPares[i]) {
                c = kPares[i + 1];
                break;
            }
    }
    return r;
}

QImage CarregaBitmap(std::string_view arquivo) {
    QImage img = CarregarImagemModulo(arquivo);
    if (img.isNull()) {
        img = QImage(10, 10, QImage::Format_RGB32);
        // A new QImage has uninitialised pixels, so it must be filled.
        img.fill(Qt::white);
    }
    return img;
}

void AdicionaFiguraTexto(CRichView& rv, std::string_view figura, std::string_view numero,
                         std::string_view unidade, std::string_view descricao, int alinhamentoVertical) {
    if (!rv.Editor) return;
    // The picture starts a paragraph and its value follows it on the same line.
    rv.Editor->AdicionarParagrafo("", 0, 0);
    // Style -1 joins the paragraph opened just above; without that paragraph the picture would
    // land on the previous line of the report.
    rv.Figura(CarregaBitmap("Imagens\\" + std::string(figura)), -1, alinhamentoVertical);
    std::string t(numero);
    if (!unidade.empty()) t += "  " + std::string(unidade);
    if (!descricao.empty()) t += "        " + std::string(descricao);
    rv.Editor->AcrescentarTexto(t, 0);
}

// Styles are gathered in local lists and handed to the document at the end, so an early return
// changes nothing in it.
bool CarregaEstilos(plat::DocumentoRico& doc, std::string_view arquivo, std::string_view secao) {
    if (!plat::ArquivoExiste(arquivo)) return false;
    std::string bruto;
    if (!plat::LerArquivoInteiro(arquivo, bruto)) return false;
    plat::ArquivoIni ini(arquivo);
    if (const std::string defeito = ini.Defeito(); !defeito.empty()) {
        plat::Ui().MostrarMensagem("O arquivo de estilos " + std::string(arquivo) + " " + defeito +
                                   ": o relatório usa os estilos padrão.");
        return false;
    }
    const int nTexto = ini.LerInteiro(secao, "TextStyleCount", 0);
    const int nPar = ini.LerInteiro(secao, "ParaStyleCount", 0);
    // Both lists must be present, since they are replaced together.
    if (nTexto <= 0 || nPar <= 0) return false;
    std::vector<plat::EstiloTexto> textos;
    for (int i = 0; i < nTexto; ++i) {
        const std::string k = "TextStyle" + std::to_string(i) + ".";
        plat::EstiloTexto e;
        e.Nome = ini.LerTexto(secao, k + "Name", "Estilo " + std::to_string(i));
        e.Fonte = ini.LerTexto(secao, k + "Font", "Arial");
        e.Tamanho = ini.LerInteiro(secao, k + "Size", 10);
        // Keeps the low 24 bits, so a stored -1 becomes 0xFFFFFF.
        e.Cor = std::uint32_t(ini.LerInteiro(secao, k + "Color", 0)) & 0xFFFFFFu;
        e.Negrito = ini.LerBool(secao, k + "Bold", false);
        e.Italico = ini.LerBool(secao, k + "Italic", false);
        e.Sublinhado = ini.LerBool(secao, k + "Underline", false);
        textos.push_back(std::move(e));
    }
    std::vector<plat::EstiloParagrafo> paragrafos;
    for (int i = 0; i < nPar; ++i) {
        const std::string k = "ParaStyle" + std::to_string(i) + ".";
        plat::EstiloParagrafo p;
        p.Nome = ini.LerTexto(secao, k + "Name", "Parágrafo " + std::to_string(i));
        const int a = ini.LerInteiro(secao, k + "Alignment", 0);
        // Checked before the cast, so a number outside 0 to 3 becomes alignment 0 instead of an
        // invalid enumerator.
        p.Alinhamento = plat::Alinhar(a >= 0 && a <= 3 ? a : 0);
        paragrafos.push_back(std::move(p));
    }
    doc.EstilosTexto = std::move(textos);
    doc.EstilosParagrafo = std::move(paragrafos);
    return true;
}

} // namespace zefira
