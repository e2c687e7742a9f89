#pragma once
// Entities of the structural model: the base CEntidade with its identity scheme and six
// virtual operations, the node CPonto and the bar CLinha, their native-stream blocks and the
// multi-selection editing protocol built on ValorIndefinido.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "S_DadosDimensionamento.h"

class CNativeOut;
class CNativeIn;
class CLayer;
class CGrupo;
namespace plat {
class ListaTextos;
}

// Marks, in multi-selection editing, a property in which the selected entities differ.
// Compared exactly in single precision; an integer property never equals it.
inline constexpr float ValorIndefinido = -9.0e30f;

// Why a name (a load state's, a layer's) is refused for a control character (a byte below ' ':
// a line break, a tab), which no field of the editor takes; empty when it has none.
std::string RecusaNomeComControle(std::string_view nome);

// The most characters of a load state's, a layer's or a stored view's name, and of the
// self-weight state's: what the project file keeps of a text, which the undo snapshots keep too.
inline constexpr std::size_t MaximoCaracteresNome = 254;
// Why a name of more than `maximo` characters is refused (a longer one would be cut where it is
// stored, and two names alike up to there would become one); empty when it fits.
std::string RecusaNomeLongo(std::string_view nome, std::size_t maximo = MaximoCaracteresNome);

class CEntidade {
public:
    // The plain constructor draws a new identity; with `gerarId` false Id stays 0 (list
    // readers build entities that way and read the saved identity).
    CEntidade();
    explicit CEntidade(bool gerarId);
    virtual ~CEntidade();

    // Writes the entity's blocks ("Entidade" first); returns 0.
    virtual int Salvar(CNativeOut& saida);
    // Reads them back; true when every block and its end mark were read.
    virtual bool Carregar(CNativeIn& entrada);
    // The class's defaults; constructors call it. The base does nothing.
    virtual void Inicializar();
    // Copies properties into another entity of the same class; the base copies Numero,
    // Selecionado and Aux.
    virtual void CopiarPara(CEntidade* destino);
    // Marks every property that multi-selection editing can change as undefined.
    virtual void Indefinir();
    // Appends description lines ("Numero:", "Selecionado:" here); nothing when null.
    virtual void Descrever(plat::ListaTextos* lista);

    // Draws an identity from the time of day in milliseconds, never equal to one drawn
    // before in this process (see the .cpp).
    static std::int32_t GerarId();

    // An entity a list read may lie in a block of memory shared with the rest of the list
    // (C_BlocoEntidades.h): delete frees it there, any other on the heap, where new makes it.
    static void* operator new(std::size_t tamanho);
    static void operator delete(void* p, std::size_t tamanho) noexcept;

    // Base block "Entidade" (version 2), shared by every entity's Salvar/Carregar; the
    // second form writes `aux` in place of Aux.
    void SalvarEntidade(CNativeOut& saida) const { SalvarEntidade(saida, Aux); }
    void SalvarEntidade(CNativeOut& saida, std::int32_t aux) const;
    bool CarregarEntidade(CNativeIn& entrada);

    std::int32_t PalavraReservaA = 0; // spare words kept by the undo snapshots
    std::int32_t Aux = 0;             // scratch value of algorithms; saved
    std::int32_t Numero = 0;          // 0-based position in its list (shown plus one)
    std::int32_t Id = 0;              // identity; never changes after construction or reading
    bool Selecionado = false;
    bool Visivel = true;
    bool Habilitado = true; // derived classes set it where they use it
    std::int32_t PalavraReservaB = 0;
    // Colour marking code; -1 none. Entities start unmarked, so that a new or read bar draws
    // with its type's width and its layer's line type at once.
    std::int32_t Marca = -1;
};

class CPonto : public CEntidade {
public:
    CPonto();
    explicit CPonto(bool gerarId);
    CPonto(float x, float y, float z);

    int Salvar(CNativeOut& saida) override;
    bool Carregar(CNativeIn& entrada) override;
    void Inicializar() override;
    void CopiarPara(CEntidade* destino) override;
    void Indefinir() override;
    void Descrever(plat::ListaTextos* lista) override;

    float Distancia(const CPonto& outro) const;
    // Copies each of X, Y, Z that is not ValorIndefinido.
    void CopiarCoordenadasPara(CPonto& destino) const;
    // Restraints, bracing marks and MarcaAnalise unconditionally; springs and settlements
    // only where defined.
    void CopiarVinculacaoPara(CPonto& destino) const;
    // Template protocol: this node is merged into the template node.
    void MesclarEdicao(CPonto& modelo) const;

    // The values the supports form and the rigid-diaphragm commands give a node; each check
    // answers why a value is refused, empty when it is taken: a restraint is free (0) or held
    // (1), a spring never pulls (no negative stiffness), a node is a diaphragm's centre (1) or
    // not (0).
    static std::string RecusaVinculo(std::int32_t codigo);
    static std::string RecusaMola(float rigidez);
    static std::string RecusaMarcaDiafragma(std::int32_t marca);

    std::int32_t MarcaAnalise = 0; // 1 = central node of a rigid diaphragm
    float X = 0, Y = 0, Z = 0;
    bool TravadoY = false, TravadoZ = false;
    std::int32_t Restricoes[6] = {}; // tx, ty, tz, rx, ry, rz; 0 free
    float Molas[6] = {};
    float Cedimentos[6] = {};
    float Deslocamentos[6] = {}; // derived: shown displacements / deformed screen position
    bool TravamentoLateral = false;
    float TelaX = 0, TelaY = 0, TelaZ = 0; // derived: projected position and depth
    std::uint8_t RegiaoTela = 0;           // derived: clipping outcode, 0 inside the drawing
};

// Bars point at layers, which are defined with the layer list. A bar reaches its layer's
// number (for the "Linha" block) and name (for its description) through these two
// functions, bound once by the layer unit. Unbound, a bar writes NumeroLayer and describes
// its layer with an empty name.
struct AcessoLayer {
    std::int32_t (*Numero)(const CLayer* layer) = nullptr;
    std::string (*Nome)(const CLayer* layer) = nullptr;
};
void DefinirAcessoLayer(const AcessoLayer& acesso);
AcessoLayer AcessoLayerDefinido();

class CLinha : public CEntidade {
public:
    CLinha();
    explicit CLinha(bool gerarId);
    CLinha(CPonto* noInicial, CPonto* noFinal);
    ~CLinha() override;

    int Salvar(CNativeOut& saida) override;
    bool Carregar(CNativeIn& entrada) override;
    void Inicializar() override; // also creates the design record
    void CopiarPara(CEntidade* destino) override;
    void Indefinir() override;
    void Descrever(plat::ListaTextos* lista) override;

    float Comprimento() const; // 0 while an end node is missing
    void DefinirNos(CPonto* noInicial, CPonto* noFinal);
    void CopiarDimensionamentoPara(CLinha& destino) const;
    // Copies the profile, steel and section data; unless `semComprimentos` also the four
    // unbraced lengths and the three moment coefficients.
    static void CopiarDadosDimensionamento(const S_DadosDimensionamento& origem,
                                           S_DadosDimensionamento& destino, bool semComprimentos);
    // Replaces non-positive section and material values by 1.0 for the types that use them.
    bool CorrigirPropriedades();
    void Atualizar() {}
    void MesclarEdicao(CLinha& modelo) const;

    // Name, truncated to 19 characters.
    void DefinirNome(std::string_view nome);

    // The values the properties forms give a bar; each check answers why a value is refused,
    // empty when it is taken: a section or material value (named as the form names it) above
    // zero, since a bar without one has no stiffness; a semi-rigid factor from 0 (pinned) to 1
    // (rigid); the bar's own temperature switch off (0) or on (1); a composite-beam id from 1
    // (below 0: none); a release only in a direction the bar's type may release.
    static std::string RecusaPropriedade(const char* nome, float valor);
    static std::string RecusaSemiRigidez(float fator);
    static std::string RecusaTemperaturaIsolada(std::int32_t chave);
    static std::string RecusaIdVigaMista(std::int32_t id);
    std::string RecusaLiberacoes(const bool (&liberacoes)[12]) const;
    // The release word of the file: bit i = Liberacoes[i].
    std::int32_t PalavraLiberacoes() const;
    void DefinirLiberacoes(std::int32_t palavra);

    bool Liberacoes[12] = {}; // 0..5 start, 6..11 end: tx, ty, tz, rx, ry, rz (local axes)
    std::int32_t NumeroNoInicial = -1, NumeroNoFinal = -1; // as read, before resolving
    CPonto* NoInicial = nullptr;                           // not owned
    CPonto* NoFinal = nullptr;                             // not owned
    CLayer* Layer = nullptr;                               // not owned
    std::int32_t NumeroLayer = -1; // layer number as read, until the bar list resolves Layer
    float ModuloElasticidade = 1.0f;
    float ModuloCisalhamento = 1.0f;
    float CoeficienteDilatacao = 0.0f;
    float Poisson = 0.3f;
    float SemiRigidezInicial = 0.0f, SemiRigidezFinal = 0.0f;
    float DeltaT = 0.0f;
    std::int32_t TemperaturaIsolada = 0;
    // Section and design record, owned; never null after construction. Its pointer slots
    // stay zero: the per-combination entries live in EsforcosCombinacoes. A bar list read
    // keeps its bars' records in a block, like the bars.
    struct LiberarRegistro {
        void operator()(S_DadosDimensionamento* d) const noexcept;
    };
    std::unique_ptr<S_DadosDimensionamento, LiberarRegistro> Dimensionamento;
    std::vector<S_EsforcosCombinacao> EsforcosCombinacoes;
    // The model's forces generation (CModelo::GeracaoEsforcos) whose forces the design record
    // holds: set by each design run that reads them, kept by undo, never saved (an opened
    // project has no designed bar).
    std::uint64_t GeracaoEsforcosDimensionamento = 0;
    CGrupo* Grupo = nullptr; // derived from IdGrupo by the model update
    std::int32_t IdGrupo = -1;
    std::int32_t IdCombinada = -1;
    std::int32_t MarcaCombinada = -1; // 0 once put into a combined member
    std::int32_t IdVigaMista = -1;
    std::int32_t Reservado = 0;
    std::int32_t Tipo = 3;
    char Nome[20] = {};
    std::vector<std::uint8_t> DadosExtras; // opaque, written back unchanged
    std::int32_t TamanhoDadosExtras() const { return static_cast<std::int32_t>(DadosExtras.size()); }

    // Working values, never saved.
    // Computed unbraced lengths and moment coefficients (structure test of the analysis).
    double CompDestravado1 = 0, CompDestravado2 = 0, CompDestravado3 = 0, CompDestravadoLb = 0;
    double CbCalculado = 0, CmyCalculado = 0, CmzCalculado = 0;
    // Deflection of the last deflection check, mm; -1 = not checked (truss or inclined bar).
    float Flecha = -1.0f;
    // Span of the last deflection check (model length unit): the run of bars that holds the
    // bar, twice it for a cantilever; 0 = none.
    double VaoFlecha = 0.0;
    // End bracing along local y and z at the start and at the end (automatic bracing).
    std::uint8_t TravadoInicioY = 0, TravadoInicioZ = 0, TravadoFimY = 0, TravadoFimZ = 0;
    // Analysis results read back for this bar: end forces (the first 6 or 12), or per kind k
    // (axial, shear y, shear z, torsion, moment y, moment z) the value at the start (k), at
    // the end (6 + k), the largest along the bar (12 + k) and its distance (18 + k).
    float Resultados[24] = {};
    // Section symbol polylines (model coordinates) and the last point used in each.
    float SecaoPontos1[25][3] = {};
    float SecaoPontos2[25][3] = {};
    std::int32_t SecaoUltimo1 = 0, SecaoUltimo2 = 0;
    // What the symbol above was last built from, kept by the symbol's generator: a model
    // update rebuilds only the symbols whose inputs changed (compared exactly, floats by their
    // bits). Not copied with the bar: a copy builds its own.
    struct SEntradasContorno {
        bool Construido = false;
        char Perfil[sizeof(S_DadosDimensionamento::Perfil)] = {};
        std::int32_t GiroPerfil = 0;
        std::int32_t UnidadeComprimento = 0;
        bool ComNos = false;
        float Nos[6] = {}; // start x, y, z, end x, y, z
    } EntradasContorno;

private:
    void Construir();
};
