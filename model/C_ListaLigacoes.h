#pragma once
// The model's list of steel connections. It owns its connections; each points at bars and a
// node of the geometry's lists, which the list is given so that a project read can find
// them by Id.
#include <cstdint>

#include "BibliotecaLigacoes.h"
#include "C_Ligacao.h"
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
    // version 44, reads the count and each connection. A connection that cannot be read is
    // dropped and the read fails; the ones read before it stay.
    bool Carregar(CNativeIn& entrada) override;
    // Frees the selected connections; the others keep their order and their Numero.
    void ExcluirSelecionados() override;

    CLigacao* Ligacao(int posicao) const { return static_cast<CLigacao*>(Item(posicao)); }
    int Quantidade() const { return Count(); }
    // Takes ownership; a record without steel parts gets the default parts of its type.
    void Adicionar(CLigacao* ligacao);
    // Frees every connection.
    void Limpar();
    // Frees the connections whose central node is gone from the node list or whose required
    // bars are gone from the bar list.
    void RemoverInvalidas(const CListaLinhas& barras, const CListaPontos& nos);
    // Makes every connection selected exactly when its central node and main element are;
    // answers the number of connections.
    int AtualizarSelecao();
    // The profile-role check against the design library's accepted profile families; shows
    // the message box and answers false at the first bar that does not fit. Defined with the
    // model's other connection code (C_ModeloLigacoes.cpp).
    bool VerificarPerfis(int posicao);

    // Where the project read finds bars and nodes by Id; set by the geometry.
    const CListaLinhas* ListaBarras = nullptr;
    const CListaPontos* ListaNos = nullptr;
    // The design library's NomesPerfisDaLig; null while the library is not loaded.
    FuncaoNomesPerfisDaLig pfNomesPerfisDaLig = nullptr;
};
