#pragma once
// Engine tables of one analysis run and the readers of the analysis input set. Pure C++:
// files come through FonteEntrada, messages and the termination request through callbacks,
// so the engine runs and is tested without any window or platform code.
//
// Every value is in the model's units (the host's length and force units); thresholds in
// fixed units arrive already converted (LimitesMotor). Unlike the files, whose numbers are
// trusted by nobody here, a table index always comes from a checked count or number.
#include "ArquivosAnalise.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace segora {

// A table is a list of separately allocated rows, so one row can be handed on as a vector.
template <class T> using Matriz = std::vector<std::vector<T>>;

// Access to the files of the input set: stem + extension, found without regard to case.
class FonteEntrada {
public:
    virtual ~FonteEntrada() = default;
    // Whole content of the file; nothing when it is missing or unreadable.
    virtual std::optional<std::string> Ler(std::string_view extensao) = 0;
    // Copy of the file under another extension; failures are not reported.
    virtual void Copiar(std::string_view extensao, std::string_view extensaoCopia) = 0;
};

// Message codes of the progress window.
enum CodigoMensagem : std::int32_t {
    MSG_NORMAL = 0,
    MSG_NEGRITO = 1,
    MSG_ERRO = 4,
    MSG_MOSTRAR_BARRA = 100,
    MSG_ESCONDER_BARRA = 101,
    MSG_BARRA_MAXIMO_100 = 102,
    MSG_BARRA_POSICAO = 103,
};

// Thresholds in model units, converted once per run by the caller.
struct LimitesMotor {
    double Milimetro = 0.1;       // 1 mm in the length unit (cm by default)
    float ForcaNula = 0.01f;      // 0.01 kgf
    double AreaMinimaCabo = 0.01; // 0.01 cm2
    double ToleranciaEixo = 0.01; // 0.1 mm
    double InerciaMinima = 1e-4;  // 1 mm4
    double MolaMinima = 1e-5;     // 1e-5 kgf/cm
};

// Sizes of the records of the input files, in 4-byte values.
constexpr int ValoresNo = 3;
constexpr int ValoresConectividade = 2;
constexpr int ValoresTipo = 1;
constexpr int ValoresPropriedade = sizeof(ArquivosAnalise::S_RegistroPro) / 4;
constexpr int ValoresCabecalhoTemperatura = sizeof(ArquivosAnalise::S_CabecalhoTem) / 4;
constexpr int ValoresTemperaturaBarra = 2;
constexpr int ValoresRigidez = 2;
constexpr int ValoresDescontinuidade = 1;
constexpr int ValoresCargaConcentrada = sizeof(ArquivosAnalise::S_RegistroCC) / 4;
constexpr int ValoresCargaDistribuida = sizeof(ArquivosAnalise::S_RegistroCD) / 4;
inline int ValoresApoio(int ndf) {
    return 1 + ndf;
}
inline int ValoresCedimento(int ndf) {
    return ndf;
}
inline int ValoresApoioElastico(int ndf) {
    return 1 + ndf;
}

// One distributed load of a state as the engine uses it (the reader turns the host's record,
// which carries the model's axis and shape codes, into this).
struct S_CargaDistribuida {
    float Barra = 0;    // bar number, 1-based
    float Tipo = 0;     // load type 1..7 (7: distributed torsion moment)
    float QInicial = 0; // intensity at the start (force/length, or moment/length for type 7)
    float QFinal = 0;   // intensity at the end (trapezoidal types)
    float Eixo = 0;     // axis code 1..8
    float Estado = 0;   // state position, not used
};
// Load type of the engine from the model's shape (1..6, 0 for a torsion moment) and axis code:
// the local shapes 3 and 6 go with the local axes 2 and 3, the others with the global ones.
int TipoCargaDistribuida(int forma, int eixo);

// The host refuses a model with more load states.
constexpr int MaxEstadosCarga = 250;
// Largest bar type code and support code a reader lets through (beyond them a file is damaged).
constexpr float MaxTipoBarra = 255.0f;
constexpr float MaxCodigoApoio = 1.0e6f;

// Degrees of freedom per node from the structure code: 6 for frames (codes 2, 4, 5, 7, 8,
// 9, 10 and 1024), 3 for anything else (trusses).
int GrausPorNo(int codigoEstrutura);
// A value cut to whole steps (steps per unit, e.g. 1000 per metre). Rounds to the nearest
// step, so 0.7 m held as 0.69999998 stays 0.700 m rather than losing a millimetre.
double TruncarMilimetro(double valor, double passosPorUnidade);

class TCalculosDados {
public:
    using Mensageiro = std::function<void(const std::string&, std::int32_t)>;
    using Consulta = std::function<bool()>;

    TCalculosDados(FonteEntrada& fonte, Mensageiro mensagem, Consulta terminar);

    // Counts.
    int nn = 0, ne = 0, nbn = 0, nve = 0, nec = 0, ndf = 3;
    int CodigoEstrutura = 0;
    int ValoresPorBarra = 0;
    int GrausBarra = 6;
    int NumEquacoes = 0;
    int MaxCargasConcentradas = 1, MaxCargasDistribuidas = 1;
    std::vector<float> NumCargasConcentradas, NumCargasDistribuidas; // per state

    // Structure-kind flags.
    bool PorEsp = false, TreEsp = false, TemCabo = false, Grelha = false, PilCon = false;
    bool Terca = false, Tolvek = false, TrePla = false, PorPla = false, MulTip = false;

    // Input tables.
    Matriz<double> Coordenadas;     // 3 rows (x, y, z) of nn values, to the millimetre
    // The coordinates as read, before the millimetre (empty when the tables were filled another
    // way): where they say more than the millimetre, how the node was meant is known.
    Matriz<double> CoordenadasLidas;
    Matriz<float> Conectividades;   // ne rows: start and end node, 1-based
    std::vector<float> TiposBarra;  // ne
    Matriz<float> Propriedades;     // ne rows of ValoresPorBarra: A, E, J, Iy, Iz, G, roll angle
    std::vector<double> AnguloGiro; // ne
    Matriz<float> Apoios;           // nbn rows: node (1-based), one code per DOF
    Matriz<float> Cedimentos;       // nbn rows of ndf
    Matriz<float> ApoiosElasticos;  // nve rows: node index (0-based), one spring per DOF
    float TemperaturaUniforme = 0, CoeficienteDilatacao = 0, TemperaturaAuxiliar = 0, VariacaoUniforme = 0;
    Matriz<float> Temperatura;                  // ne rows: own-change flag, change
    Matriz<float> RigidezRotacional;            // ne rows: Ri, Rj
    std::vector<std::int32_t> Descontinuidades; // ne release masks
    Matriz<float> CargasConcentradas; // 7 * MaxCargasConcentradas rows of nec (state k in column k-1)
    std::vector<S_CargaDistribuida> CargasDistribuidas; // the loads of the last state read

    // Work and result tables, filled by the later steps.
    Matriz<double> Cargas, Engastamento; // NumEquacoes x nec
    Matriz<float> EsforcosBarras;        // ne * GrausBarra x nec
    Matriz<float> Reacoes;               // NumEquacoes x nec
    // Prescribed displacements are solved once, apart from the states (every state is solved
    // with its prescribed components held at 0), so that a combination takes them once.
    bool TemCedimentos = false;
    std::vector<double> DeslocamentosCedimento; // NumEquacoes
    std::vector<float> EsforcosCedimento;       // ne * GrausBarra
    std::vector<float> ReacoesCedimento;        // NumEquacoes
    std::vector<float> DeslocamentosCombinacao, ReacoesCombinacao;
    Matriz<float> EnvoltoriaDeslocamentos; // 2 x NumEquacoes
    std::vector<float> EsforcosCombinacao;
    Matriz<float> EnvoltoriaEsforcos; // 2 x ne * GrausBarra
    std::vector<float> QyInicio, QyFim, QzInicio, QzFim;
    Matriz<double> Rotacao, RotacaoTransposta, MatrizBarra1, MatrizBarra2; // GrausBarra squared
    std::vector<double> VetorBarra1, VetorBarra2, VetorBarra3, VetorBarra4;
    Matriz<float> MatrizTrelica;

    LimitesMotor Limites;
    // Raised by a step that cannot go on, and by Raiz outside the second-order passes.
    mutable bool Erro = false;
    bool EmSegundaOrdem = false;
    mutable bool ResultadosDescartados = false;
    // Second-order cycle (0 the first, -1 outside the cycles) and the local end forces of the
    // last kept cycle, GrausBarra per bar: from cycle 1 on they give each bar its geometric
    // stiffness.
    int Ciclo = -1;
    std::vector<double> EsforcosCiclo;
    // The local end forces the kept cycle's geometric stiffness was built from (the cycle
    // before it; zero for a kept cycle 0): that solution's bars are in equilibrium with these,
    // which trail its own end forces by what the last cycle still changed.
    std::vector<double> EsforcosGeometria;
    // Square root that never fails: 0 for a negative number or one that is not a number, with
    // the flag of the phase raised (a bar whose length cannot be had spoils the whole run).
    double Raiz(double v) const;

    // Readers, in the driver's order. Each answers false when the run must stop (it has said
    // why) or the termination was asked for (it says nothing then).
    bool LerPri();
    bool AlocarEstruturas();
    bool LerNos();
    bool LerConectividades();
    bool LerTiposElemento();
    bool LerPropriedades(float fatorModulo = 0.0f); // factor applied to E when above 0
    bool LerApoios();
    bool LerCedimentos();
    bool LerApoiosElasticos();
    bool LerTemperatura();
    bool LerRigidezRotacional();
    bool LerDescontinuidades();
    bool LerCargasConcentradas(int estado); // 1-based
    // The state's distributed loads into CargasDistribuidas (1-based); false, with a message,
    // when an announced file is missing or short or names a bar that is not there.
    bool LerCargasDistribuidas(int estado);
    // Every announced distributed-load file is there and long enough.
    bool VerificarCargasDistribuidas();
    // All of the above after LerPri, as the driver calls them.
    bool LerEntrada();

    double ComprimentoBarra(int barra) const; // 0-based
    // Node of a bar end (0 start, 1 end), 0-based; the numbers were checked when read.
    int NoBarra(int barra, int extremo) const { return static_cast<int>(Conectividades[barra][extremo]) - 1; }
    // The degrees of freedom of node `no` (0-based) that the reactions tables show: those its
    // first support record restrains and those with a positive constant in its first spring
    // record; empty when the node has neither record. Compared as numbers, not truncated, so
    // that a soft spring below 1 and a stiff one past the int range both show their reaction.
    std::vector<bool> GrausApoiados(int no) const;

private:
    // The files behind the header's counts hold at least that many records.
    bool ConferirTamanhos(const std::vector<float>& concentradas, const std::vector<float>& distribuidas);
    bool AlocarDados();
    void MaximoCargasPorEstado();
    bool Parar() const { return terminar_ && terminar_(); }
    bool Falha(const std::string& texto);
    std::optional<std::string> Abrir(std::string_view ext);
    // The file's values row after row into the table; a missing or short file leaves zeros.
    void LerLinhas(std::string_view extensao, Matriz<float>& tabela);
    bool ArquivoAusente(std::string_view ext);
    bool NumeroInvalido(std::string_view ext, int registro, std::string_view oQue);

    FonteEntrada& fonte_;
    Mensageiro mensagem_;
    Consulta terminar_;
};

} // namespace segora
