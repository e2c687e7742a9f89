#pragma once
// The model's list of steel connections, as the geometry and the project file use it. The
// connection entities and their data records come with the connection code, which fills
// this list in: until then the list holds no connection, writes its block "Ligacoes" as an
// empty list, and reads back only an empty one.
#include <cstdint>

#include "C_ListaEntidades.h"

class CListaLinhas;
class CListaPontos;

// Format version of the block "Ligacoes".
inline constexpr std::int32_t VersaoBlocoLigacoes = 2;

class CListaLigacoes : public CListaEntidades {
public:
    CListaLigacoes() = default;
    ~CListaLigacoes() override;

    // Block "Ligacoes": version, the number of connections, each connection, end of block.
    // Answers 1.
    int Salvar(CNativeOut& saida) override;
    // Looks the block up (false when absent), refuses a version above the stream's format
    // version 44, and reads the count; true when the end of the block follows. A block that
    // holds connections cannot be held by this list and fails the read (false), so the
    // project reader reports the file instead of dropping its connections unseen.
    bool Carregar(CNativeIn& entrada) override;

    int Quantidade() const { return Count(); }
    // Frees every connection.
    void Limpar();
    // Frees the connections whose central node or bars no longer exist in the lists. A list
    // without connections has nothing to check.
    void RemoverInvalidas(const CListaLinhas& barras, const CListaPontos& nos);
    // Makes every connection selected exactly when its central node and main element are;
    // answers the number of connections.
    int AtualizarSelecao();
};
