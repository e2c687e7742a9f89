#pragma once
// What the conversion to the toolkit's text document and the paging of that document share:
// the user properties our items travel in.
#include <QTextFormat>

namespace plat::interno {

enum Propriedade {
    PropEstiloTexto = QTextFormat::UserProperty + 1,
    PropEstiloParagrafo,
    PropRegua, // rule width, style and colour as a list
    PropFigura, // the picture's PNG bytes
    PropPontosAntes, // checkpoint names before the block
    PropPontosDepois, // checkpoint names after the last block
    PropTabela, // width, padding, border width and colour as a list
    PropCelula, // preferred width and border sides as a list
    PropSuporte, // the empty block Qt needs before a table
};

} // namespace plat::interno
