#pragma once
// Stored views: an orientation, a zoom, a drawing origin and the bars that were visible when
// the view was stored (by identity, so renumbering and saving keep them). The view list
// writes no block of its own; the project file keeps the views in its block "Vistas2off",
// for which this unit gives the writer and the reader.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "C_ListaEntidades.h"

class CVista2 : public CEntidade {
public:
    CVista2();
    explicit CVista2(bool gerarId);

    // "Entidade", then "Vista2o".
    int Salvar(CNativeOut& saida) override;
    bool Carregar(CNativeIn& entrada) override;
    void Inicializar() override;
    // Base part and every field of the view.
    void CopiarPara(CEntidade* destino) override;

    float Escala = 1.0f;                                    // scale of the orientation record
    float Matriz[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; // orientation, row by row
    float Fator = -1.0f;                                    // view factor; -1 unset
    float OrigemX = 0.0f, OrigemY = 0.0f;                   // drawing origin in pixels
    std::string Nome;
    std::vector<std::int32_t> Barras; // Id of every bar visible when the view was stored
};

class CListaVistas : public CListaEntidades {
public:
    CListaVistas() = default;
    ~CListaVistas() override;

    CVista2* Vista(int posicao) const { return static_cast<CVista2*>(Item(posicao)); }
    // Why a new view cannot be named `nome`: more characters than the project file keeps, or a
    // control character, which it would not keep either; empty when it can.
    static std::string RecusaNome(std::string_view nome);
    // Frees every view, last to first.
    void Limpar();

    // The project file's block "Vistas2off": version 4, the count and every view.
    void SalvarVistas2off(CNativeOut& saida) const;
    enum class LeituraVistas {
        Ausente, // no such block: nothing read (the block is optional)
        Lida,    // every view read and appended (the end item is not required)
        Falhou,  // a view could not be read; the views read before it stay appended
    };
    LeituraVistas CarregarVistas2off(CNativeIn& entrada);
};
