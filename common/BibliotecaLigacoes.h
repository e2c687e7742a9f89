#pragma once
// The connection-design library "BW_QuelmarLIG3D.dll" as the editor calls it: its two
// entries, the records they receive and the exchange file "lig.txt" between the two. The
// library lies in the folder the registry names ("Software\Brenhal\QuelmarLIG", value
// "PATH", the path of its program "quelmarlig.exe"), or without that entry in the folder
// "QuelmarLIG" of the program folder.
#include <cstddef>
#include <cstdint>

extern "C" {

// One connection handed to CalcularLig, in the order of the exchange file's sections. The
// library writes Estado (1 or more for a computed connection) and the ratio of every
// hypothesis (negative: not verified); Razao carries the connection's overall ratio.
struct S_LigacaoBiblioteca {
    std::int32_t Tipo;
    std::int32_t Estado;
    std::int32_t Opcao;
    std::int32_t Variante;
    float Razao;
    std::int32_t NumeroHipoteses;
    float* RazoesHipoteses; // NumeroHipoteses entries, owned by the caller
};
struct S_ListaLigacoesBiblioteca {
    std::int32_t Quantidade;
    S_LigacaoBiblioteca* Itens; // Quantidade entries, owned by the caller
};

// A list of text lines the library fills, one Adicionar per line (Windows-1252, zero
// terminated).
struct S_ListaTextosBiblioteca {
    void* Contexto;
    void (*Adicionar)(void* contexto, const char* linha);
};

// CalcularLig(list or null, mode, main window, int out):
// - mode 0, list null: the user chooses a connection; answers its type (negative when
//   cancelled) and writes its variant into the int.
// - mode 4: reads the exchange file, computes, writes the file back and the results into
//   the records; the answer and the int are not used.
typedef std::int32_t (*FuncaoCalcularLig)(S_ListaLigacoesBiblioteca* lista, std::int32_t modo, void* janela,
                                          std::int32_t* variante);
// NomesPerfisDaLig(type, list): groups of lines, each a role name ("VIGA", "PILAR",
// "VIGA1", "VIGA2", "APOIO", "BANZO", "MONTANTE", "DIAG1", "DIAG2"), the profile families it
// accepts (the part of a profile name before its first blank), and "-" to end the group.
// An empty list accepts every profile.
typedef void (*FuncaoNomesPerfisDaLig)(std::int32_t tipo, S_ListaTextosBiblioteca* lista);

} // extern "C"

static_assert(offsetof(S_LigacaoBiblioteca, Razao) == 16);
static_assert(offsetof(S_LigacaoBiblioteca, RazoesHipoteses) == 24);
static_assert(sizeof(S_LigacaoBiblioteca) == 32);
static_assert(offsetof(S_ListaLigacoesBiblioteca, Itens) == 8);
static_assert(sizeof(S_ListaTextosBiblioteca) == 16);

namespace BibliotecaLigacoes {

inline constexpr const char* NomeBiblioteca = "BW_QuelmarLIG3D.dll";
inline constexpr const char* NomePrograma = "quelmarlig.exe";
inline constexpr const char* ChaveRegistro = "Software\\Brenhal\\QuelmarLIG";
inline constexpr const char* ValorRegistro = "PATH";
inline constexpr const char* PastaAoLadoDoPrograma = "QuelmarLIG";
inline constexpr const char* NomeCalcularLig = "CalcularLig";
inline constexpr const char* NomeNomesPerfisDaLig = "NomesPerfisDaLig";
inline constexpr std::int32_t ModoEscolher = 0;
inline constexpr std::int32_t ModoCalcular = 4;
// The program accepts libraries whose program is at least of this version.
inline constexpr int VersaoMinimaMaior = 4, VersaoMinimaMenor = 2;

// The exchange file, in the private work folder (plat::PastaTrabalho, the same service for
// the editor and the library it loads into its process), so that two runs never read each
// other's file. One section per record,
// "Lig_" + its position in the list handed over.
inline constexpr const char* ArquivoTroca = "lig.txt";
inline constexpr const char* PrefixoSecao = "Lig_";
inline constexpr const char* ChaveDadosCount = "DadosCount";
inline constexpr const char* PrefixoDadosNome = "Dadosnome_";  // + j
inline constexpr const char* PrefixoDadosValor = "Dadosvalo_"; // + j
inline constexpr const char* ChaveHipotesesCount = "HipotesesCount";
inline constexpr const char* PrefixoHipotese = "Hip_";         // + h + "_Count"
inline constexpr const char* PrefixoSolNome = "Solnome_";      // + h + "_" + k
inline constexpr const char* PrefixoSolValor = "Solvalor_";    // + h + "_" + k
inline constexpr const char* ChaveAcosCount = "AcosCount";
inline constexpr const char* PrefixoAco = "aco_"; // + a + "_nome", "_tipo", "_fy", "_fu"

} // namespace BibliotecaLigacoes
