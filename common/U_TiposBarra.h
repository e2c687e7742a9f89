#pragma once
// Names of the bar types (the bar's type code), shared by the editor, the analysis library
// and the wind module: 2 Grelha, 3 Treliça Espacial, 4 Pórtico Espacial, 5 Terça,
// 7 Elemento de Concreto, 8 Pavimento, 9 Cabo, 10 Diafragma Rígido.
#include <array>
#include <optional>
#include <string>

enum : unsigned {
    TIPO_GRELHA = 2,
    TIPO_TRELICA_ESPACIAL = 3,
    TIPO_PORTICO_ESPACIAL = 4,
    TIPO_TERCA = 5,
    TIPO_ELEMENTO_CONCRETO = 7,
    TIPO_PAVIMENTO = 8,
    TIPO_CABO = 9,
    TIPO_DIAFRAGMA_RIGIDO = 10,
};

// Full name, or "--" for any other code.
std::string NomeTipoBarra(unsigned tipo);
// Two letters, or "--" for any other code.
std::string SiglaTipoBarra(unsigned tipo);
// One of the eight codes above.
bool TipoBarraValido(long long tipo);
// The release directions a bar type may have (x, y, z, rotation x, y, z), as the releases form
// offers them; nothing for the types that do not restrict them.
std::optional<std::array<bool, 6>> DirecoesLiberaveis(long long tipo);
