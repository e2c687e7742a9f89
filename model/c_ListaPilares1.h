#pragma once
// Columns: named vertical lines of nodes whose drift the results page computes. A column
// holds one entry per node, naming the node by identity, so renumbering and saving keep it.
// The column list creates columns by name, proposes a free name, drops the entries whose
// node is gone, and reads and writes the block "Pilares1List".
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "C_ListaEntidades.h"

class CListaPontos;

// One node of a column; the drift values are working values of the results page.
struct S_NoPilar {
    std::int32_t IdNo = 0;                        // Id of the node
    std::int32_t Valor = 0;                       // kept with the node and saved (the node's position)
    float Razao = -1.0f;                          // drift ratio, -1 none
    std::int32_t Combinacao = -1;                 // combination of the ratio, -1 none
    float DeslocamentoX1 = 0, DeslocamentoX2 = 0; // first- and second-order x displacement
    float DeslocamentoY1 = 0, DeslocamentoY2 = 0; // first- and second-order y displacement
    float X = 0, Y = 0, Z = 0;                    // the node's coordinates
};

class CPilar1 : public CEntidade {
public:
    CPilar1();
    explicit CPilar1(bool gerarId);

    // "Entidade", then "Pilar1Ent".
    int Salvar(CNativeOut& saida) override;
    // Entries repeating an identity are read and dropped.
    bool Carregar(CNativeIn& entrada) override;
    // Empty name, no entries, direction 0.
    void Inicializar() override;
    // Base part, name, direction and entries.
    void CopiarPara(CEntidade* destino) override;

    int Quantidade() const { return static_cast<int>(Nos.size()); }
    // The i-th entry; null outside.
    S_NoPilar* Entrada(int i) const;
    // Its node identity; -1 outside.
    std::int32_t IdNo(int i) const;
    // A new entry for the node identity, appended; null, adding nothing, when the column
    // already has that identity.
    S_NoPilar* AdicionarNo(std::int32_t id);
    // The results page's name for AdicionarNo.
    S_NoPilar* AdicionarBarra(std::int32_t id) { return AdicionarNo(id); }

    std::vector<std::unique_ptr<S_NoPilar>> Nos;
    std::string Nome;             // at most 49 characters
    std::int32_t DirecaoB1B2 = 0; // 0 taken in its X direction, 1 in its Y direction
};

class CListaPilares1 : public CListaEntidades {
public:
    CListaPilares1() = default;
    ~CListaPilares1() override;

    // Block "Pilares1List", written only for format versions above 34; answers 1 always.
    int Salvar(CNativeOut& saida) override;
    // Appends the columns of the block; a column that fails to read stays as far as read.
    bool Carregar(CNativeIn& entrada) override;

    CPilar1* Adicionar(std::string_view nome);
    CPilar1* Pilar(int posicao) const { return static_cast<CPilar1*>(Item(posicao)); }
    CPilar1* BuscarPorId(std::int32_t id) const;
    std::string NomeLivre(std::string_view base) const;
    void Excluir(int posicao);
    void Limpar();

    // Drops the entries whose node no longer exists in `nos`, then the columns left
    // without entries. Answers 1.
    int Validar(const CListaPontos& nos);
};
