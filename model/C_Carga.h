#pragma once
// Loads: a concentrated load on a node and a distributed load along a bar. Each belongs to
// one load state by its position in the state-name list (CCarregamentos).
#include <cstdint>

#include "C_Entidade.h"

// Direction codes of distributed loads; a distributed torsion moment has 0.
enum : std::int32_t {
    EIXO_MOMENTO_TORSOR = 0,
    EIXO_LOCAL_Y = 2,
    EIXO_LOCAL_Z = 3,
    EIXO_GLOBAL_X = 5,
    EIXO_GLOBAL_Y = 6,
    EIXO_GLOBAL_Z = 7,
    EIXO_GRAVIDADE = 8,
};

class CCarga : public CEntidade {
public:
    CCarga();
    explicit CCarga(bool gerarId);

    // Only the state: a load's place in its list and its selection stay its own.
    void CopiarPara(CEntidade* destino) override;

    std::int32_t Estado = 0; // position of the load's state in the state-name list
};

class CCConcentrada : public CCarga {
public:
    CCConcentrada();
    explicit CCConcentrada(CPonto* no);
    // The form list readers use: without `gerarId` the identity comes from the file.
    explicit CCConcentrada(bool gerarId);

    int Salvar(CNativeOut& saida) override;
    bool Carregar(CNativeIn& entrada) override;
    void Inicializar() override;
    // The state, then each component that is not ValorIndefinido.
    void CopiarPara(CEntidade* destino) override;
    void Indefinir() override;
    void Descrever(plat::ListaTextos* lista) override;

    // Template protocol: this load is merged into the template.
    void MesclarEdicao(CCConcentrada& modelo) const;
    bool TudoIndefinido() const;
    // Sum of the absolute values of the six components.
    double SomaAbsoluta() const;

    CPonto* No = nullptr;       // not owned
    std::int32_t NumeroNo = -1; // node number as read, until the list resolves No
    float F[3] = {};            // forces along global x, y, z
    float M[3] = {};            // moments about global x, y, z
};

class CCDistribuida : public CCarga {
public:
    CCDistribuida();
    explicit CCDistribuida(bool gerarId);

    // Writes the load with its bar's number in the base block's Aux too (the reader sets Aux
    // so), not the scratch value held.
    int Salvar(CNativeOut& saida) override;
    bool Carregar(CNativeIn& entrada) override;
    void Inicializar() override;
    // Distributed loads are not edited through a template: nothing is copied.
    void CopiarPara(CEntidade* destino) override;
    void Indefinir() override;
    void Descrever(plat::ListaTextos* lista) override;

    CLinha* Barra = nullptr;              // not owned
    std::int32_t NumeroBarra = -1;        // bar number as read, until the list resolves Barra
    std::int32_t PalavrasReserva[8] = {}; // spare words kept by the undo snapshots
    std::int32_t Forma = 0;               // 1..3 uniform, 4..6 from Qi to Qf; 0 for a torsion moment
    bool DeForca = false;                 // false: torsion moment about the bar's local x
    double Qi = 0, Qf = 0;                // values at the start and the end (torsion: Qi only)
    std::int32_t Eixo = 0;                // direction code (EIXO_...)
};
