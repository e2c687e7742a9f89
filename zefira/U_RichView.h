#pragma once
// The small report writer of the wind report: numbered headings, lines of text, pictures and
// framed tables, added to the end of a rich-text document.
#include "TextoRico.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zefira {

// The heading blue of chapter frames (0xRRGGBB).
constexpr std::uint32_t kAzulTitulo = 0x2E3092;

class CRichView {
public:
    plat::DocumentoRico* Editor = nullptr; // not owned
    std::unique_ptr<plat::Tabela> Tabela;  // the table being built
    std::int32_t Capitulo = 2, Secao = 0, Subsecao = 0;

    void SetRichView(plat::DocumentoRico* editor) { Editor = editor; }
    // Advances one counter (exactly one flag is set) and answers "c. ", "c.s. " or "c.s.k. ".
    std::string NumeroTitulo(bool capitulo, bool secao, bool subsecao);
    void Titulo(std::string_view texto, bool capitulo, bool secao, bool subsecao, bool pontoControle);
    // One paragraph per CR LF separated line; text style 1 is written upper-case.
    void Texto(std::string_view texto, int estiloTexto, int estiloParagrafo);
    void LinhaEmBranco() { Texto("", 0, 0); }
    // A copy of the picture: a paragraph of its own, or with paragraph style -1 in the line of
    // the last paragraph (vertical alignment 1: centred on the line, else on the baseline).
    void Figura(const QImage& figura, int estiloParagrafo, int alinhamentoVertical);
    void CriaTabela(int linhas, int colunas, int larguraPreferida);
    void FormataTabela();
    void TextoCelula(std::string_view texto, int linha, int coluna, int estiloTexto, int estiloParagrafo,
                     int larguraCelula);
    void InsereTabela();
};

// Upper case with the Portuguese accented letters (ã -> Ã, ç -> Ç, ...); ñ, ý and the like stay.
std::string MaiusculasAcentuadas(std::string_view texto);
// A picture of the module folder; a blank 10 by 10 picture when the file is missing.
QImage CarregaBitmap(std::string_view arquivo);
// A formula picture from "Imagens\" followed by its value, unit and description.
void AdicionaFiguraTexto(CRichView& rv, std::string_view figura, std::string_view numero,
                         std::string_view unidade, std::string_view descricao, int alinhamentoVertical);
// Text and paragraph styles from a section of a styles file; false (styles untouched) when
// the file is missing or unreadable, and when it holds a line the reader cannot take, which is
// said: half a set of styles would be neither the file's nor the defaults.
bool CarregaEstilos(plat::DocumentoRico& doc, std::string_view arquivo, std::string_view secao);

} // namespace zefira
