#pragma once
// Groups of bars. A bar joins a group through its IdGrupo; the group keeps no list of its
// own, only its name and the mark of the group command. The group list creates groups by
// name, proposes a free name, and reads and writes the block "GruposList".
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "C_ListaEntidades.h"

// Room of a group's or a column's name in its block, terminator included.
inline constexpr std::int32_t EspacoNomeGrupo = 50;
inline constexpr std::size_t TamanhoMaximoNomeGrupo = EspacoNomeGrupo - 1;

// The first `TamanhoMaximoNomeGrupo` characters of the name.
std::string NomeDeGrupo(std::string_view nome);
// Why a group or a column cannot be named `nome` by the user: more characters than its block
// keeps, which would cut it, or a control character; empty when it can.
std::string RecusaNomeDeGrupo(std::string_view nome);

class CGrupo : public CEntidade {
public:
    CGrupo();
    explicit CGrupo(bool gerarId);

    // "Entidade", then "GrupoEnt".
    int Salvar(CNativeOut& saida) override;
    bool Carregar(CNativeIn& entrada) override;
    void Inicializar() override;
    // Base part, name and mark.
    void CopiarPara(CEntidade* destino) override;

    std::string Nome;          // at most 49 characters
    std::int32_t Marcador = 0; // 1 for a group made by the group command
};

class CListaGrupos : public CListaEntidades {
public:
    CListaGrupos() = default;
    ~CListaGrupos() override;

    // Block "GruposList"; answers 1.
    int Salvar(CNativeOut& saida) override;
    // Appends the groups of the block. A group that fails to read stays in the list as far
    // as it was read (the caller's failure path restores the model).
    bool Carregar(CNativeIn& entrada) override;

    // A new group (new identity) with that name, appended; names may repeat.
    CGrupo* Adicionar(std::string_view nome);
    // Null for a position outside the list.
    CGrupo* Grupo(int posicao) const { return static_cast<CGrupo*>(Item(posicao)); }
    CGrupo* BuscarPorId(std::int32_t id) const;
    // base + " " + n for the smallest n from 1 that no group bears (case not regarded).
    std::string NomeLivre(std::string_view base) const;
    // Frees the group at the position; nothing for a position outside the list.
    void Excluir(int posicao);
    // Frees every group, last to first.
    void Limpar();
};
