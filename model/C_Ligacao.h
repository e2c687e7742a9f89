#pragma once
// A steel connection placed at a node: its type (chosen in the connection-design program),
// the bars that meet there in the fixed order of their roles, the central node, and the
// data record exchanged with that program (name=value data, design forces per combination,
// steel parts). The entity, its storage, its data, its validation and the exchange file live
// with the model, which owns the list; copying, the design-library link and the profile-role
// check are the model's too (C_ModeloLigacoes.cpp).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "C_Entidade.h"
#include "ListaTextos.h"

class CLinha;
class CPonto;
class CListaLinhas;
class CListaPontos;

// One steel part of a connection.
struct EST_aco {
    std::string Nome; // part name
    std::string Tipo; // steel grade
    float fy = 1.0f, fu = 1.0f;
};

// Design forces of one load combination, and the connection's ratio under it as the
// connection-design library writes it (negative: not verified).
struct EST_hipotese {
    plat::ListaTextos Esforcos;
    float Razao = -1.0f;
};

struct EST_ligacao {
    std::vector<EST_hipotese> Hipoteses; // one per usable combination, in combination order
    std::vector<EST_aco> Acos;
    plat::ListaTextos Dados; // name=value lines
    std::int32_t Tipo = 0;
    // -1 new, 0 read from a project; 1 or more: the design library left results.
    std::int32_t Estado = -1;
    std::int32_t Opcao = 1;
    std::int32_t Variante = 0;
    float Razao = -1.0f;

    // Appends the default steel parts of the type; 1, or 0 (nothing added) for a type
    // without a table.
    int MontarAcos();
    // Appends empty hypotheses or drops the last ones until there are `n`.
    void AjustarHipoteses(int n);
    // The name=value rules of every list of the record: the first line with the name
    // (ignoring case) is replaced in place, an empty value deletes it, a new name appends.
    static void DefinirValor(plat::ListaTextos& lista, std::string_view nome, std::string_view valor) {
        lista.SetValue(nome, valor);
    }

    // ---- The exchange file "lig.txt", one section per record (C_LigacaoTroca.cpp)
    // Writes the records' data, forces and steel parts (the records keep them); false when
    // the file could not be written whole.
    static bool Gravar(const std::vector<EST_ligacao*>& registros, const std::string& caminho);
    // Reads them back into the records. A file that is missing or cannot be read changes no
    // record (false); a record whose section is missing keeps its data and its position goes
    // into `semSecao`. A yield or ultimate strength replaces the one held only when its key
    // reads as a number other than the held one with its fraction dropped (the file carries
    // whole numbers only).
    static bool Ler(const std::vector<EST_ligacao*>& registros, const std::string& caminho,
                    std::vector<int>* semSecao = nullptr);
};

// Families.
enum FamiliaLigacao : std::int8_t {
    FamiliaIndefinida = -1, // type 3 until the new-connection command decides
    FamiliaNenhuma = 0,
    FamiliaVigaPilar = 1,
    FamiliaVigaViga = 2,
    FamiliaBasePilar = 3,
    FamiliaNoTrelica = 4,
};

class CLigacao : public CEntidade {
public:
    static constexpr int MaximoBarras = 10;

    CLigacao();
    explicit CLigacao(bool gerarId);
    ~CLigacao() override;

    // Entity "Entidade" then entity "Ligacao" (version 4); answers 0.
    int Salvar(CNativeOut& saida) override;
    // Reads both entities back; bars and node stay unresolved (null). True when the whole
    // entity was read.
    bool Carregar(CNativeIn& entrada) override;
    // The same, with bars and node found by their Id in the lists (null when none).
    bool Carregar(CNativeIn& entrada, const CListaLinhas* barras, const CListaPontos* nos);

    // Sets the record's type and Opcao 1, and the family of the type (unchanged for a type
    // outside the table; -1 for type 3).
    void DefinirTipo(std::int32_t tipo);
    // Number of leading filled bar slots.
    int NumeroBarras() const;
    CLinha* Barra(int slot) const { return slot >= 0 && slot < MaximoBarras ? Barras[slot] : nullptr; }

    // ---- Validation (C_LigacaoValidacao.cpp)
    // Completeness, profiles (unless `semPerfis`) and the geometry of the family; one
    // message line per failed rule.
    bool Validar(bool semPerfis);
    bool ValidarVigaPilar();
    bool ValidarVigaViga();
    bool ValidarBasePilar();
    bool ValidarNoTrelica();
    // ---- Data record (C_LigacaoDados.cpp)
    // Grade and strengths of the bar into the first steel part named so (ignoring case).
    void AtribuirAco(std::string_view nome, const CLinha* barra);
    // The per-type data keys of the record's type.
    void DadosTipo();
    // The design forces of combination c into hypothesis c, from the bars' end forces.
    void PreencherEsforcos(int c);

    EST_ligacao Registro;
    std::int8_t Familia = FamiliaNenhuma;
    CLinha* Barras[MaximoBarras] = {};
    CPonto* NoCentral = nullptr;
};
