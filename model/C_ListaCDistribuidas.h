#pragma once
// The distributed loads of the model: their block "Distribuida", adding forces (which
// accumulate with a load of the same state, bar and direction) and torsion moments, and the
// check of loads on grid bars.
#include <memory>
#include <vector>

#include "C_ListaCargas.h"
#include "C_ListaLinhas.h"
#include "ServicosShell.h"

class CListaCDistribuidas : public CListaCargas {
public:
    explicit CListaCDistribuidas(CListaLinhas* barras = nullptr);
    ~CListaCDistribuidas() override;

    // Block "Distribuida"; renumbers the loads. Bars are written by Numero: the caller
    // renumbers the bar list first.
    int Salvar(CNativeOut& saida) override;
    // Appends the loads of the block. A load whose bar number names no bar is dropped; a
    // load block that cannot be read fails the read.
    bool Carregar(CNativeIn& entrada) override;

    CCDistribuida* Carga(int posicao) const { return static_cast<CCDistribuida*>(Item(posicao)); }

    // For each load of the current state on a selected bar: the bar is deselected and the
    // load's selection inverted.
    void SelecionarPelasBarras();
    // Frees the loads whose bar is no longer in the bar list.
    void RemoverOrfas();

    // Whether the values are worth no load: the value, or for the tapered shapes (4 to 6) the
    // product of the end values, is negligible. The load form refuses such a load.
    static bool ValorDesprezivel(double qi, double qf, int forma);
    // Adds a force along `eixo` (EIXO_...) with shape `forma` to the bar in the state. A
    // force of the same state, bar and direction takes the sum of the values when its shape
    // is the same, else the new values; either way the new shape. False, and nothing
    // changes, for a global X (Y) load on a bar along X (Y), for a negligible value and
    // without a bar.
    bool AdicionarForca(double qi, double qf, int eixo, int forma, int estado, CLinha* barra);
    // The same, given the loads of the bar in list order (a copy of many bars keeps them, so
    // that each addition does not read the whole list).
    bool AdicionarForca(double qi, double qf, int eixo, int forma, int estado, CLinha* barra,
                        const std::vector<CCDistribuida*>& daBarra);
    // The loads on the bar, in list order (none without a bar).
    std::vector<CCDistribuida*> DaBarra(const CLinha* barra) const;
    // A torsion moment per length on the bar in the state (the current state when negative):
    // replaces (or adds to) the value of an existing one, else creates it.
    void AdicionarMomento(double valor, CLinha* barra, bool substituir, int estado = -1);
    // The same in the state as given, with the loads of the bar in list order (see
    // AdicionarForca).
    void AdicionarMomento(double valor, CLinha* barra, bool substituir, int estado,
                          const std::vector<CCDistribuida*>& daBarra);
    // Writes one line per load on a "Grelha" bar that is not along global Z or gravity;
    // true when there is none.
    bool VerificarCargasGrelha(const EscritorMensagem& mensagem) const;

    CListaLinhas* Barras = nullptr;        // not owned
    std::unique_ptr<CCDistribuida> Modelo; // edit template
};
