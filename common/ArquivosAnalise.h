#pragma once
// The files that pass between the editor and the analysis library: the input set the editor
// writes before a run, the result files the library leaves in the work folder and the
// response file. Both sides spell every name from these constants (the file system tells
// letter case apart) and read and write the records with these layouts. Every input and
// result file is the stem (work folder + "Analise") followed by its extension; per-state and
// per-combination files add a number after the extension.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace ArquivosAnalise {

// ---- Places -----------------------------------------------------------------------------
// Folder inside the private temporary folder, and the stem's file name there.
inline constexpr const char* PastaTrabalho = "WorkSpace";
inline constexpr const char* NomeBase = "Analise";
// What the analysis run hands the exporter: the stem with the header's extension.
inline constexpr const char* NomeEntrada = "Analise.pri";

// ---- Input set (written by the editor, in this order) ----------------------------------
inline constexpr const char* ExtCabecalho = ".pri";         // fixed-width text header (below)
inline constexpr const char* ExtRigidez = ".rig";           // per bar 2 float: semi-rigid factor start, end
inline constexpr const char* ExtConectividade = ".con";     // per bar 2 float: start node + 1, end node + 1
inline constexpr const char* ExtNos = ".nos";               // per node 3 float: x, y, z
inline constexpr const char* ExtElementos = ".ele";         // per bar 1 float: type code
inline constexpr const char* ExtPropriedades = ".pro";      // per bar 7 float: S_RegistroPro
inline constexpr const char* ExtApoios = ".apo";            // per restrained node: 1 + DOF float
inline constexpr const char* ExtRecalques = ".ced";         // same nodes, same order: DOF float
inline constexpr const char* ExtMolas = ".ela";             // per spring node: 1 + DOF float
inline constexpr const char* ExtConfiguracao = ".cfg";      // twelve text lines, LF only
inline constexpr const char* ExtCargasConcentradas = ".cc"; // + state number in base 36
inline constexpr const char* ExtCargasDistribuidas = ".cd"; // + state number in base 36
inline constexpr const char* ExtNomesEstados = ".nea";      // text, one state name per line, CR LF
inline constexpr const char* ExtDescontinuidades = ".dsc";  // per bar 1 int32: release mask
inline constexpr const char* ExtTemperatura = ".tem";       // S_CabecalhoTem, then per bar 2 float
inline constexpr const char* ExtGeral = ".geral";           // INI, section "CMB_TRAV"

inline constexpr const char* SecaoCombinacoesTravamento = "CMB_TRAV";
inline constexpr const char* ChaveContagemTravamento = "count";
inline constexpr const char* PrefixoChaveTravamento = "trav_"; // + 1 .. count

// ---- Result files (written by the analysis library, + combination position + 1) -------
// Diagrams, indexed by the result type 0..6 of S_Diagrama: float V, then per bar V floats.
// The deformed shape holds global x, y, z per station; the letter case is part of each name.
inline constexpr const char* ExtDeformada = ".ddefo";    // V = 3 x stations
inline constexpr const char* ExtNormal = ".dnor";        // V = 2: the two ends
inline constexpr const char* ExtCortanteY = ".dcory";    // V = stations
inline constexpr const char* ExtCortanteZ = ".dcorz";    // V = stations
inline constexpr const char* ExtTorcao = ".dmomX";       // V = 2: the two ends
inline constexpr const char* ExtMomentoY = ".dmomY";     // V = stations
inline constexpr const char* ExtMomentoZ = ".dmomZ";     // V = stations
inline constexpr const char* ExtDiagramas[7] = {ExtDeformada, ExtNormal,   ExtCortanteY, ExtCortanteZ,
                                                ExtTorcao,    ExtMomentoY, ExtMomentoZ};
inline constexpr int EstacoesDiagrama = 15; // equally spaced, both ends included
inline constexpr const char* ExtReacoes = ".vReac"; // float R (<= 6), then per node R floats
inline constexpr const char* ExtEsforcos = ".vsol"; // float F (6 or 12), then per bar F floats
// The end forces of the deformed shape's own combination (ψ1,2, as its displacements), as ".vsol".
inline constexpr const char* ExtEsforcosDeformada = ".vsolD";

inline constexpr int MaxValoresDiagramaExtremos = 100; // V read by the per-bar extremes
inline constexpr int MaxValoresReacao = 6;
inline constexpr int MaxValoresEsforcos = 12;

// ---- Response file (in the folder of the stem the host hands over, OP_PASTA_ANALISE) ----
inline constexpr const char* ArquivoResposta = "primora.rsp";
inline constexpr const char* SecaoResposta = "res";
inline constexpr const char* ChaveSucesso = "sucesso";
inline constexpr const char* ChaveSucessoSegundaOrdem = "sucesso2Ord";
// The generated copies whose second-order results were discarded (a pass unstable, without
// convergence or without a value): their list positions + 1, separated by ",", empty for none.
inline constexpr const char* ChaveDescartadasSegundaOrdem = "descartadas2Ord";

// ---- Entries of the analysis library --------------------------------------------------
// The host calls QuelmarVersao with its interface version, then Go with its main window.
inline constexpr const char* NomeExportacaoVersao = "QuelmarVersao";
inline constexpr const char* NomeExportacaoGo = "Go";
inline constexpr std::int32_t VersaoInterfaceHost = 0x20030002;
extern "C" {
using FuncaoQuelmarVersao = std::int32_t (*)(std::int32_t versaoHost);
using FuncaoGo = void (*)(void* janelaHost);
}
inline constexpr const char* NomeBibliotecaAnalise = "segora.dll"; // "segora.so" beside the program

// ---- Record layouts ---------------------------------------------------------------------
// ".pri" header: field widths in bytes. Field 1 holds the key in plain text; every later
// field holds its decimal text scrambled in place (EmbaralharCampo) followed by zero bytes.
inline constexpr int LarguraChave = 4;          // field 1
inline constexpr int LarguraContagemGrande = 7; // fields 2, 3: nodes, bars ("000000" + zero)
inline constexpr int LarguraCampo = 4;          // fields 4.. : supports, springs, states,
                                                // structure code, "7", per-state load counts
inline constexpr const char* ChaveCabecalho = "0";
inline constexpr int MaxContagemGrande = 999999; // six digits and the terminating zero
inline constexpr int MaxContagemCampo = 9999;    // four digits
inline constexpr int ValoresPorBarraPro = 7;
inline constexpr int CodigoEstruturaTrelica = 3; // DOF 3: every bar of type 3, 9 or 10
inline constexpr int CodigoEstruturaPortico = 1024;

// Header size for a given number of load states.
constexpr std::size_t TamanhoCabecalho(int estados) {
    return LarguraChave + 2 * LarguraContagemGrande + 5 * LarguraCampo +
           2 * LarguraCampo * std::size_t(estados);
}
// The wide header: when some count from field 4 on needs more than four digits, every field
// from field 4 on takes the width of fields 2 and 3. Its size tells it from the usual one.
inline constexpr int LarguraCampoLargo = LarguraContagemGrande;
constexpr std::size_t TamanhoCabecalhoLargo(int estados) {
    return LarguraChave + 2 * LarguraContagemGrande + 5 * LarguraCampoLargo +
           2 * LarguraCampoLargo * std::size_t(estados);
}

// One ".cc" record: seven float32.
struct S_RegistroCC {
    float No; // node Numero + 1
    float FX, FY, FZ, MX, MY, MZ;
};
static_assert(sizeof(S_RegistroCC) == 28);

// One ".cd" record: six float32, in this order. The codes are the model's own: the axis code
// and the type (shape) code of the load, as the host operation on distributed loads gives
// them; the reader maps them to its load types.
struct S_RegistroCD {
    float Barra;      // bar Numero + 1
    float CodigoEixo; // direction code of the load
    float Qi, Qf;     // intensity at the start and at the end
    float CodigoTipo; // type (shape) code of the load
    float Estado;     // state position (0-based)
};
static_assert(sizeof(S_RegistroCD) == 24);
static_assert(offsetof(S_RegistroCD, CodigoEixo) == 4 && offsetof(S_RegistroCD, CodigoTipo) == 16);

// One ".pro" record.
struct S_RegistroPro {
    float Area, E, Ix, Iy, Iz, G, Giro; // Giro written as 0
};
static_assert(sizeof(S_RegistroPro) == 28);

// ".tem" header; per bar then two float32: own-change flag and temperature change.
struct S_CabecalhoTem {
    float EfeitoTemperatura; // 0.0 or 1.0
    float Beta;
    float TemperaturaAuxiliar;
    float DeltaT;
};
static_assert(sizeof(S_CabecalhoTem) == 16);

// ".dsc": bit i releases entry i: DX, DY, DZ, GX, GY, GZ of the start, then of the end.
inline constexpr int BitsDescontinuidade = 12;

// ---- Names ------------------------------------------------------------------------------
// Number of a state file: position + 1 in base 36, lower-case letters ("1".."9", "a".., "10").
inline std::string NumeroBase36(int n) {
    if (n <= 0) return "0";
    std::string s;
    while (n > 0) {
        const int d = n % 36;
        s.insert(s.begin(), static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10));
        n /= 36;
    }
    return s;
}
inline std::string ArquivoCargasConcentradas(const std::string& base, int estado) {
    return base + ExtCargasConcentradas + NumeroBase36(estado + 1);
}
inline std::string ArquivoCargasDistribuidas(const std::string& base, int estado) {
    return base + ExtCargasDistribuidas + NumeroBase36(estado + 1);
}
// Result files of the combination at that position.
inline std::string ArquivoDiagrama(const std::string& base, int combinacao, int tipo) {
    return base + ExtDiagramas[tipo] + std::to_string(combinacao + 1);
}
inline std::string ArquivoReacoes(const std::string& base, int combinacao) {
    return base + ExtReacoes + std::to_string(combinacao + 1);
}
inline std::string ArquivoEsforcos(const std::string& base, int combinacao) {
    return base + ExtEsforcos + std::to_string(combinacao + 1);
}
inline std::string ArquivoEsforcosDeformada(const std::string& base, int combinacao) {
    return base + ExtEsforcosDeformada + std::to_string(combinacao + 1);
}

// ---- Header field scrambling ------------------------------------------------------------
// Keeps the length: each decimal digit d at index i becomes the letter 'A' + (d + 7 + 3i) % 26;
// any other byte stays. DesembaralharCampo undoes it.
inline void EmbaralharCampo(char* texto) {
    for (int i = 0; texto[i]; ++i)
        if (texto[i] >= '0' && texto[i] <= '9')
            texto[i] = static_cast<char>('A' + (texto[i] - '0' + 7 + 3 * i) % 26);
}
inline void DesembaralharCampo(char* texto) {
    for (int i = 0; texto[i]; ++i)
        if (texto[i] >= 'A' && texto[i] <= 'Z')
            texto[i] = static_cast<char>('0' + ((texto[i] - 'A' - 7 - 3 * i) % 26 + 26 * 4) % 26);
}
// Reads one scrambled field of the given width (not zero-terminated in the file) as a count;
// -1 when it holds no decimal number.
inline int LerCampoCabecalho(const char* campo, int largura) {
    char t[16] = {};
    std::memcpy(t, campo, static_cast<std::size_t>(largura < 15 ? largura : 15));
    DesembaralharCampo(t);
    if (!t[0]) return -1;
    long v = 0;
    for (int i = 0; t[i]; ++i) {
        if (t[i] < '0' || t[i] > '9' || v > 99999999) return -1;
        v = v * 10 + (t[i] - '0');
    }
    return static_cast<int>(v);
}

} // namespace ArquivosAnalise
