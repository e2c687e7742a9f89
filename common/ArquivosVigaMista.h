#pragma once
// The files that pass between the editor and the composite-beam program: the list file and
// the scratch files in the work folder, and one INI data file per beam beside the project.
// Both sides spell every name, section and key from here.
namespace ArquivosVigaMista {

// In the work folder's "WorkSpace" folder.
inline constexpr const char* ArquivoLista = "arquivos.mix";
inline constexpr const char* ArquivoEscoramento = "vm.mix";
inline constexpr const char* ArquivoCopia = "cvmd.bin";
// Beam data file: the project's name without extension + "_VM" + id + ".mix".
inline constexpr const char* SufixoDados = "_VM";
inline constexpr const char* ExtensaoDados = ".mix";

// List file.
inline constexpr const char* SecaoLista = "Lista";         // "1", "2", ...: data file; "1_ID": beam position
inline constexpr const char* SufixoId = "_ID";
inline constexpr const char* SecaoContagem = "ccLfiles";   // "Count"
inline constexpr const char* ChaveContagem = "Count";
inline constexpr const char* SecaoModo = "QM3D";           // "ModoOperacao" = 1
inline constexpr const char* ChaveModo = "ModoOperacao";

// Data file: what the host writes.
inline constexpr const char* SecaoValores = "Valores";
inline constexpr const char* ChaveVao = "Edit1";           // span, m
inline constexpr const char* ChaveEspacamento = "Edit2";   // spacing to the neighbours, m
inline constexpr const char* ChaveMsd = "Edit3";           // MySd
inline constexpr const char* ChaveEdit4 = "Edit4";
inline constexpr const char* ChaveEdit5 = "Edit5";
inline constexpr const char* ChaveVsd = "Edit17";          // VzSd
inline constexpr const char* ChaveVsd1 = "Edit23";         // VzSd1
inline constexpr const char* ChaveMsd1 = "Edit24";         // MySd1
inline constexpr const char* ChaveEdit18 = "Edit18";
inline constexpr const char* ChaveEdit22 = "Edit22";
inline constexpr const char* SecaoRb = "rb";
inline constexpr const char* ChaveInterna = "rb_inte";     // 1: beams on both sides
inline constexpr const char* ChaveEscorada = "rb_esco";    // propped during construction
inline constexpr const char* SecaoVar = "var";
inline constexpr const char* ChaveRazaoMomentos = "msdo";  // |RazaoMomentos x 100|
inline constexpr const char* ChaveFlecha = "f2";           // |Flecha3|, mm
inline constexpr const char* ChaveUnidadeForca = "ufor";   // 0 kgf, 1 kN, 2 tf
inline constexpr const char* ChaveUnidadeComprimento = "ucom"; // 2 m, 1 cm
inline constexpr const char* SecaoBwVar = "bwvar";
inline constexpr const char* ChaveUniVer = "UniVer";
inline constexpr const char* SecaoIdent = "IDENT";
inline constexpr const char* ChaveTipo = "tipo";
inline constexpr int TipoVigaMista = 86;
inline constexpr const char* SecaoVM = "VM";
inline constexpr const char* ChaveId = "ID";

// Data file: what the program writes back.
inline constexpr const char* SecaoResultados = "Resultados";
inline constexpr const char* ChaveAnalisado = "Analisado";
inline constexpr const char* ChavePerfil = "perfil";
inline constexpr const char* ChaveConector = "conector";
inline constexpr const char* SecaoAco = "ACO";
inline constexpr const char* ChaveAco = "Viga";

} // namespace ArquivosVigaMista
