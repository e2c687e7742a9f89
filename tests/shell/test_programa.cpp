// The real program: the command line, batch runs with their exit codes and the single
// instance. Batch analyses and the real window have files of their own.
#include "ProgramaTeste.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <unistd.h>

#include "../platform/AplicacaoTeste.h"
#include "Arquivos.h"
#include "C_Carga.h"
#include "C_Gfx3D.h"
#include "GrelhaDupla.h"
#include "Ini.h"
#include "Sistema.h"
#include "Texto.h"
#include "U_unidades.h"
#include "WinMain.h"

namespace {

TEST(LinhaComando, ArquivoLinhaComandoJoinsTheProjectPath) {
    const fs::path raiz = CriarPastaTemporaria("qm-linha");
    fs::create_directories(raiz / "Meus projetos");
    const std::string projeto = (raiz / "Meus projetos" / "obra.bw3").string();
    ASSERT_TRUE(plat::GravarArquivoInteiro(projeto, "x"));
    const std::string inicio = (raiz / "Meus").string();
    const std::string maiusculo = (raiz / "OBRA.BW3").string();
    ASSERT_TRUE(plat::GravarArquivoInteiro(maiusculo, "x"));
    struct Caso {
        std::vector<std::string> Argumentos;
        std::string Texto;   // joined
        std::string Arquivo; // when it exists
    };
    const std::vector<std::string> onze(11, "x");
    std::vector<std::string> dozeComProjeto(11, "x");
    dozeComProjeto.push_back(projeto);
    const std::vector<Caso> casos = {
        {{}, "", ""},
        {{projeto}, projeto, projeto},
        // A path split at its blank is whole again.
        {{inicio, "projetos/obra.bw3"}, projeto, projeto},
        // Two blanks in a row in the real path become one: another file.
        {{inicio, "", "projetos/obra.bw3"}, inicio + "  projetos/obra.bw3", ""},
        // The extension is compared without regard to case.
        {{maiusculo}, maiusculo, maiusculo},
        {{(raiz / "OUTRA.BW3").string()}, (raiz / "OUTRA.BW3").string(), ""},
        {{"nao/existe.bw3"}, "nao/existe.bw3", ""},
        // At most 11 arguments are looked at.
        {dozeComProjeto, "", ""},
        {onze, "", ""},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(TextoLinhaComando(c.Argumentos), c.Texto);
        EXPECT_EQ(ArquivoLinhaComando(c.Argumentos), c.Arquivo);
    }
    fs::remove_all(raiz);
}

TEST(LinhaComando, BatchOptionsAreTakenOutBeforeTheProjectIsRead) {
    const OpcoesPrograma o = LerOpcoesPrograma({"--lote", "obra.bw3", "--macro", "a.mcr"});
    EXPECT_TRUE(o.Lote);
    EXPECT_EQ(o.Macro, "a.mcr");
    EXPECT_EQ(o.Argumentos, std::vector<std::string>{"obra.bw3"});
    EXPECT_FALSE(LerOpcoesPrograma({"--macro"}).Erro.empty());
}

TEST_F(ProgramaTeste, BatchRunOpensRunsTheMacroSavesAndEndsWithItsExitCode) {
    const std::string copia = raiz + "/copia.bw3";
    const std::string bom = Macro("bom.mcr", "ZEN\r\nsaveas\r\n" + copia + "\r\n");
    const Resultado r = Rodar({"--lote", projeto, "--macro", bom});
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    EXPECT_TRUE(plat::ArquivoExiste(copia));
    EXPECT_TRUE(Contem(r.Saida, "Projeto: " + copia)) << r.Saida;
    EXPECT_TRUE(Contem(r.Saida, "Nós: 5, barras: 4, apoios: 5")) << r.Saida;
    EXPECT_TRUE(Contem(r.Saida, "Estados de ações: 2, cargas: 4, combinações: 2")) << r.Saida;

    // The copy reads back the same in a second run.
    const Resultado r2 = Rodar({"--lote", copia});
    EXPECT_EQ(r2.Codigo, 0) << r2.Erros;
    EXPECT_TRUE(Contem(r2.Saida, "Nós: 5, barras: 4, apoios: 5")) << r2.Saida;

    // A relative name is made whole: the model, and with it the recent list, name this file.
    const Resultado relativo = Rodar({"--lote", "portico.bw3"}, raiz);
    EXPECT_EQ(relativo.Codigo, 0) << relativo.Erros;
    EXPECT_TRUE(Contem(relativo.Saida, "Projeto: " + projeto + "\n")) << relativo.Saida;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(raiz + "/config", ec))
        if (e.path().extension() == ".mru") {
            std::string recentes;
            ASSERT_TRUE(plat::LerArquivoInteiro(e.path().string(), recentes));
            EXPECT_EQ(recentes.substr(0, recentes.find('\r')), projeto);
        }

    // An upper-case extension names the project as well.
    const std::string maiusculo = raiz + "/OBRA.BW3";
    ASSERT_TRUE(plat::CopiarArquivo(projeto, maiusculo));
    const Resultado r3 = Rodar({"--lote", maiusculo});
    EXPECT_EQ(r3.Codigo, 0) << r3.Erros;
    EXPECT_TRUE(Contem(r3.Saida, "Nós: 5, barras: 4, apoios: 5")) << r3.Saida;
}

// Names reach the disk as they were given or not at all: a UTF-8 macro's accents, a path past
// 255 characters; a letter Windows-1252 lacks is refused and never lands on "??.bw3".
// The program binds the connection page at start-up: with the design library found beside
// it, a "LIG_" command of the macro is taken on any page.
TEST_F(ProgramaTeste, ComandoDeLigacaoTomadoPeloProgramaLigado) {
    const Resultado r = Rodar({"--lote", projeto, "--macro", Macro("lig.mcr", "LIG_COPIAR_PROP\r\n")});
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    EXPECT_FALSE(Contem(r.Erros, "LIG_COPIAR_PROP")) << r.Erros;
}

TEST_F(ProgramaTeste, FileNamesAreKeptWholeOrRefused) {
    const std::string acentos =
        Macro("acentos.mcr", plat::AnsiParaUtf8("saveas\r\n" + raiz + "/cópia.bw3\r\n"));
    Resultado r = Rodar({"--lote", projeto, "--macro", acentos});
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    EXPECT_TRUE(plat::ArquivoExiste(raiz + "/cópia.bw3"));
    EXPECT_FALSE(plat::ArquivoExiste(raiz + "/c\xC3\xB3pia.bw3"));

    const std::string pasta = raiz + "/" + std::string(200, 'd');
    fs::create_directories(pasta);
    const std::string longo = pasta + "/" + std::string(80, 'p') + ".bw3";
    ASSERT_GT(longo.size(), 255u);
    r = Rodar({"--lote", projeto, "--macro", Macro("longo.mcr", "saveas\r\n" + longo + "\r\n")});
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    EXPECT_TRUE(plat::ArquivoExiste(longo));

    const std::string outro = raiz + "/??.bw3";
    ASSERT_TRUE(plat::GravarArquivoInteiro(outro, "outro projeto"));
    const std::string grego = raiz + "/\xCE\xB1\xCE\xB2.bw3"; // UTF-8 bytes, as the system gives them
    r = Rodar({"--lote", projeto, "--macro", Macro("grego.mcr", "saveas\r\n" + grego + "\r\n")});
    EXPECT_EQ(r.Codigo, 1);
    EXPECT_TRUE(Contem(r.Erros, "A linha 2 do macro contém caracteres que o programa não pode usar"))
        << r.Erros;
    r = Rodar({"--lote", grego});
    EXPECT_EQ(r.Codigo, 1);
    // The refusal names the file as it was given: "??.bw3" there is another project.
    const std::string recusa =
        plat::AnsiParaUtf8("O nome contém caracteres que o programa não pode usar em nomes de arquivo: ") +
        grego;
    EXPECT_NE(r.Erros.find(recusa), std::string::npos) << r.Erros;
    EXPECT_EQ(r.Erros.find("??"), std::string::npos) << r.Erros;
    std::string conteudo;
    ASSERT_TRUE(plat::LerArquivoInteiro(outro, conteudo));
    EXPECT_EQ(conteudo, "outro projeto");
    EXPECT_FALSE(fs::exists(fs::path(grego)));
}

// A text file saved by an editor as UTF-8 with its byte-order mark is read as the text it holds:
// the mark at the file's start is no part of the first line, in every file a user may write
// (the macro, whose first line picks the page; the settings, the recent list, the drawing
// export's options, a combinations file, a project in text form, S2K and DXF files, a file
// an import plug-in reads), and after it the file is UTF-8, with LF or CR LF: an accented
// name comes back as it was typed. A mark anywhere else is no mark.
TEST_F(ProgramaTeste, MarcaUtf8NoInicioDeUmArquivoDeTextoNaoFazParteDaPrimeiraLinha) {
    const std::string marca = "\xEF\xBB\xBF";
    const std::string usuario = raiz + "/config/quelmar3d";
    const auto ler = [](const std::string& caminho) {
        std::string c;
        plat::LerArquivoInteiro(caminho, c);
        return c;
    };
    const auto vezes = [](const std::string& texto, const std::string& parte) {
        int n = 0;
        for (std::size_t p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + 1))
            ++n;
        return n;
    };
    const std::string novaBarra = "PAGINA Geometria\r\nLINE\r\n1000,1000,0\r\n1000,1000,300\r\nENTER\r\nENTER\r\n";
    // A combinations file as the program writes it, to be saved again by an editor.
    const std::string combinacoes = raiz + "/combinacoes.cmb";
    ASSERT_EQ(Rodar({"--lote", projeto, "--macro", Macro("cmb.mcr", "SALVAR_CMB\r\n" + combinacoes + "\r\n")}).Codigo,
              0);
    ASSERT_TRUE(plat::GravarArquivoInteiro(combinacoes, marca + ler(combinacoes)));
    const std::string projetoComMarca = raiz + "/marcado.bw3";
    ASSERT_TRUE(plat::GravarArquivoInteiro(projetoComMarca, marca + ler(projeto)));
    ASSERT_TRUE(plat::GravarArquivoInteiro(
        raiz + "/porto.s2k", marca + "SYSTEM\r\n  DOF=UX,UY,UZ,RX,RY,RZ  LENGTH=m  FORCE=KN\r\n\r\nJOINT\r\n"
                                     "  1   X=0   Y=0   Z=0\r\n  2   X=0   Y=0   Z=3\r\n  3   X=4   Y=0   Z=3\r\n\r\n"
                                     "FRAME\r\n  1  J=1,2  SEC=A\r\n  2  J=2,3  SEC=A\r\n"));
    ASSERT_TRUE(plat::GravarArquivoInteiro(raiz + "/planta.dxf",
                                           marca + "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n8\r\nPilares\r\n"
                                                   "10\r\n0\r\n20\r\n0\r\n30\r\n0\r\n11\r\n100\r\n21\r\n0\r\n31\r\n0\r\n"
                                                   "0\r\nENDSEC\r\n0\r\nEOF\r\n"));

    struct Caso {
        const char* Nome;
        std::function<void()> Preparar;
        std::vector<std::string> Argumentos;
        std::function<void(const Resultado&)> Conferir;
    };
    const std::string copia = raiz + "/cópia.bw3", desenho = raiz + "/desenho.dxf";
    const std::string projetoUtf8 = raiz + "/utf8.bw3", copiaProjeto = raiz + "/copia-projeto.bw3",
                      copiaDesenho = raiz + "/copia-desenho.bw3";
    const std::vector<Caso> casos = {
        {"macro em UTF-8",
         [&] { Macro("marcado.mcr", marca + plat::AnsiParaUtf8(novaBarra + "saveas\r\n" + copia + "\r\n")); },
         {"--lote", projeto, "--macro", raiz + "/marcado.mcr"},
         [&](const Resultado& r) {
             EXPECT_TRUE(Contem(r.Saida, "Projeto: " + copia + "\n")) << r.Saida;
             EXPECT_TRUE(Contem(r.Saida, "Nós: 7, barras: 5")) << r.Saida;
         }},
        {"macro em ASCII",
         [&] { Macro("marcado.mcr", marca + novaBarra); },
         {"--lote", projeto, "--macro", raiz + "/marcado.mcr"},
         [&](const Resultado& r) { EXPECT_TRUE(Contem(r.Saida, "Nós: 7, barras: 5")) << r.Saida; }},
        // The value the program uses is the one it writes back, once.
        {"configuração",
         [&] {
             ASSERT_TRUE(plat::GravarArquivoInteiro(usuario + "/quelmar3d.cfg",
                                                    marca + "[Modelo]\r\nAutoSaveTempo=17\r\n"));
         },
         {"--lote", projeto},
         [&](const Resultado&) {
             const std::string cfg = ler(usuario + "/quelmar3d.cfg");
             EXPECT_EQ(vezes(cfg, "AutoSaveTempo="), 1) << cfg;
             EXPECT_EQ(vezes(cfg, "AutoSaveTempo=17\r\n"), 1) << cfg;
         }},
        {"arquivos recentes",
         [&] {
             ASSERT_TRUE(
                 plat::GravarArquivoInteiro(usuario + "/quelmar3d.mru", marca + "/obras/antiga.bw3\r\n"));
         },
         {"--lote", projeto},
         [&](const Resultado&) {
             EXPECT_EQ(ler(usuario + "/quelmar3d.mru"), projeto + "\r\n/obras/antiga.bw3\r\n");
         }},
        // Node numbers asked for: the drawing has texts.
        {"opções do DXF",
         [&] {
             ASSERT_TRUE(plat::GravarArquivoInteiro(usuario + "/quelmar3d_dxf.cfg",
                                                    marca + "[DxfExport]\r\nNos=1\r\n"));
         },
         {"--lote", projeto, "--macro", Macro("dxf.mcr", "saveas\r\n" + desenho + "\r\n")},
         [&](const Resultado&) { EXPECT_GT(vezes(ler(desenho), "\r\nTEXT\r\n"), 0); }},
        {"combinações",
         {},
         {"--lote", projeto, "--macro", Macro("abrir_cmb.mcr", "ABRIR_CMB\r\n" + combinacoes + "\r\n")},
         [&](const Resultado& r) { EXPECT_TRUE(Contem(r.Saida, "combinações: 2")) << r.Saida; }},
        {"projeto",
         {},
         {"--lote", projetoComMarca},
         [&](const Resultado& r) {
             EXPECT_TRUE(Contem(r.Saida, "Nós: 5, barras: 4, apoios: 5")) << r.Saida;
         }},
        {"S2K",
         {},
         {"--lote", projeto, "--macro", Macro("s2k.mcr", "open\r\n" + raiz + "/porto.s2k\r\n")},
         [&](const Resultado& r) { EXPECT_TRUE(Contem(r.Saida, "Nós: 3, barras: 2")) << r.Saida; }},
        {"DXF",
         {},
         {"--lote", projeto, "--macro", Macro("dxfin.mcr", "open\r\n" + raiz + "/planta.dxf\r\n")},
         [&](const Resultado& r) { EXPECT_TRUE(Contem(r.Saida, "Nós: 2, barras: 1")) << r.Saida; }},
        // The sample import plug-in beside the program takes the files ".txt".
        {"módulo de importação",
         [&] {
             ASSERT_TRUE(plat::GravarArquivoInteiro(raiz + "/barras.txt",
                                                    marca + "0 0 0 100 0 0\r\n100 0 0 100 100 0\r\n"));
         },
         {"--lote", projeto, "--macro", Macro("txt.mcr", "open\r\n" + raiz + "/barras.txt\r\n")},
         [&](const Resultado& r) { EXPECT_TRUE(Contem(r.Saida, "Nós: 3, barras: 2")) << r.Saida; }},
        {"macro em UTF-8 com LF",
         [&] {
             Macro("marcado.mcr",
                   marca + plat::AnsiParaUtf8("PAGINA Geometria\nLINE\n1000,1000,0\n1000,1000,300\n"
                                              "ENTER\nENTER\nsaveas\n" +
                                              copia + "\n"));
         },
         {"--lote", projeto, "--macro", raiz + "/marcado.mcr"},
         [&](const Resultado& r) {
             EXPECT_TRUE(Contem(r.Saida, "Projeto: " + copia + "\n")) << r.Saida;
             EXPECT_TRUE(Contem(r.Saida, "Nós: 7, barras: 5")) << r.Saida;
         }},
        {"arquivos recentes em UTF-8",
         [&] {
             ASSERT_TRUE(plat::GravarArquivoInteiro(usuario + "/quelmar3d.mru",
                                                    marca + "/obras/Galp\xC3\xA3o.bw3\n"));
         },
         {"--lote", projeto},
         [&](const Resultado&) {
             EXPECT_EQ(ler(usuario + "/quelmar3d.mru"), projeto + "\r\n/obras/Galpão.bw3\r\n");
         }},
        // The state "Vento 0°" comes back in the copy the program writes.
        {"projeto em UTF-8",
         [&] {
             ASSERT_TRUE(plat::GravarArquivoInteiro(projetoUtf8, marca + plat::AnsiParaUtf8(ler(projeto))));
         },
         {"--lote", projetoUtf8, "--macro", Macro("copia.mcr", "saveas\r\n" + copiaProjeto + "\r\n")},
         [&](const Resultado& r) {
             EXPECT_TRUE(Contem(r.Saida, "Nós: 5, barras: 4, apoios: 5")) << r.Saida;
             const std::string salvo = ler(copiaProjeto);
             EXPECT_EQ(vezes(salvo, "\r\nVento 0°\r\n"), 1) << salvo;
             EXPECT_EQ(vezes(salvo, "\xC2"), 0) << salvo;
         }},
        // A name of the longest a combination takes, four of its characters two bytes each.
        {"combinações em UTF-8",
         [&] {
             const std::string lido = ler(combinacoes);
             std::string cmb(plat::SemMarcaUtf8(lido));
             const std::size_t p = cmb.find("\r\nELU 1\r\n");
             ASSERT_NE(p, std::string::npos);
             cmb.replace(p + 2, 5, "Combinação de ações");
             ASSERT_TRUE(plat::GravarArquivoInteiro(raiz + "/acentos.cmb", marca + plat::AnsiParaUtf8(cmb)));
         },
         {"--lote", projeto, "--macro",
          Macro("acentos_cmb.mcr",
                "ABRIR_CMB\r\n" + raiz + "/acentos.cmb\r\nSALVAR_CMB\r\n" + raiz + "/lidas.cmb\r\n")},
         [&](const Resultado&) {
             const std::string lidas = ler(raiz + "/lidas.cmb");
             EXPECT_EQ(vezes(lidas, "\r\nCombinação de ações\r\n"), 1) << lidas;
         }},
        {"desenho em UTF-8 com LF",
         [&] {
             ASSERT_TRUE(plat::GravarArquivoInteiro(
                 raiz + "/acentos.dxf",
                 marca + "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA\xC3\xA7\xC3\xA3o\n10\n0\n20\n0\n"
                         "30\n0\n11\n100\n21\n0\n31\n0\n0\nENDSEC\n0\nEOF\n"));
         },
         {"--lote", projeto, "--macro",
          Macro("acentos_dxf.mcr", "open\r\n" + raiz + "/acentos.dxf\r\nsaveas\r\n" + copiaDesenho + "\r\n")},
         [&](const Resultado& r) {
             EXPECT_TRUE(Contem(r.Saida, "Nós: 2, barras: 1")) << r.Saida;
             const std::string salvo = ler(copiaDesenho);
             EXPECT_GT(vezes(salvo, "\r\nAção\r\n"), 0) << salvo;
             EXPECT_EQ(vezes(salvo, "\xC3"), 0) << salvo;
         }},
        // A file holding only the mark is an empty one, and is written back without it.
        {"só a marca",
         [&] {
             ASSERT_TRUE(plat::GravarArquivoInteiro(usuario + "/quelmar3d.mru", marca));
             ASSERT_TRUE(plat::GravarArquivoInteiro(usuario + "/quelmar3d.cfg", marca));
         },
         {"--lote", projeto},
         [&](const Resultado&) {
             EXPECT_EQ(ler(usuario + "/quelmar3d.mru"), projeto + "\r\n");
             const std::string cfg = ler(usuario + "/quelmar3d.cfg");
             EXPECT_EQ(cfg.rfind("[", 0), 0u) << cfg;
         }},
        // Within the file the bytes are no mark and no text the program holds: the settings
        // file is damaged at that line, which is said, and it stays as it was.
        {"marca no meio",
         [&] {
             ASSERT_TRUE(plat::GravarArquivoInteiro(usuario + "/quelmar3d.cfg",
                                                    "[Modelo]\r\n" + marca + "AutoSaveTempo=17\r\n"));
         },
         {"--lote", projeto},
         [&](const Resultado& r) {
             EXPECT_EQ(ler(usuario + "/quelmar3d.cfg"), "[Modelo]\r\n" + marca + "AutoSaveTempo=17\r\n");
             EXPECT_TRUE(Contem(r.Erros, "O arquivo de configuração " + usuario + "/quelmar3d.cfg está danificado (linha 2)"))
                 << r.Erros;
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        std::error_code ec;
        fs::remove_all(raiz + "/config", ec);
        fs::create_directories(usuario);
        ASSERT_TRUE(plat::CopiarArquivo(Exemplos + "/portico.bw3", projeto));
        if (c.Preparar) c.Preparar();
        const Resultado r = Rodar(c.Argumentos);
        EXPECT_EQ(r.Codigo, 0) << r.Erros;
        c.Conferir(r);
    }
}

TEST_F(ProgramaTeste, EveryFailureEndsWithANonZeroExitCode) {
    struct Caso {
        const char* Nome;
        std::vector<std::string> Argumentos;
        const char* Mensagem; // on standard error
    };
    const std::string desconhecido = Macro("desconhecido.mcr", "xyz\r\n");
    const std::string pendente = Macro("pendente.mcr", "DIST\r\n");
    const std::string semPasta = Macro("sem-pasta.mcr", "saveas\r\n" + raiz + "/nao/existe/x.bw3\r\n");
    const std::string danificado = raiz + "/danificado.bw3";
    std::string conteudo;
    ASSERT_TRUE(plat::LerArquivoInteiro(projeto, conteudo));
    ASSERT_TRUE(plat::GravarArquivoInteiro(danificado, conteudo.substr(0, conteudo.size() / 2)));
    const std::vector<Caso> casos = {
        {"missing project", {"--lote", raiz + "/nada.bw3"}, "o projeto não existe"},
        {"no project named", {"--lote", raiz + "/notas.txt"}, "nenhum projeto (.bw3) que possa ser aberto"},
        {"damaged project", {"--lote", danificado}, "não foi possível ler o projeto"},
        {"missing macro",
         {"--lote", projeto, "--macro", raiz + "/nada.mcr"},
         "Não foi possível abrir o arquivo"},
        {"unknown command", {"--lote", projeto, "--macro", desconhecido}, "Comando fora de contexto: XYZ"},
        {"prompt left waiting",
         {"--lote", projeto, "--macro", pendente},
         "o macro terminou antes da resposta"},
        {"save fails", {"--lote", projeto, "--macro", semPasta}, "Não foi possível salvar o arquivo"},
        {"macro without a file", {"--lote", "--macro"}, "--macro sem o nome do arquivo"},
    };
    for (const Caso& c : casos) {
        const Resultado r = Rodar(c.Argumentos);
        EXPECT_EQ(r.Codigo, 1) << c.Nome << "\n" << r.Erros;
        EXPECT_TRUE(Contem(r.Erros, c.Mensagem)) << c.Nome << "\n" << r.Erros;
    }
    // The damaged project was not touched.
    std::string depois;
    ASSERT_TRUE(plat::LerArquivoInteiro(danificado, depois));
    EXPECT_EQ(depois, conteudo.substr(0, conteudo.size() / 2));
}

// A command that refuses and changes nothing did not do what the macro asked: the run fails and
// names the refusal; the same command that can be done ends the run with success.
TEST_F(ProgramaTeste, ComandoRecusadoEmLoteFalhaNomeandoAMensagem) {
    struct Caso {
        const char* Nome;
        std::string Linhas;
        int Codigo;
        const char* Mensagem; // on standard error; null: none expected
    };
    const std::vector<Caso> casos = {
        {"MOVE by 1e10", "MOVE\r\ntudo\r\nENTER\r\n0,0,0\r\n1e10,0,0\r\n", 1,
         "Nós distintos ficariam num só na precisão do modelo: nada foi alterado."},
        {"SCALE by 1e-30", "SCALE\r\ntudo\r\nENTER\r\n0,0,0\r\n1e-30\r\n", 1,
         "Fator de escala inválido: as barras ficariam sem comprimento"},
        {"MOVE by 1000", "MOVE\r\ntudo\r\nENTER\r\n0,0,0\r\n1000,0,0\r\n", 0, nullptr},
    };
    for (const Caso& c : casos) {
        const std::string copia = raiz + "/copia.bw3";
        const std::string macro =
            Macro("recusa.mcr", "PAGINA Geometria\r\n" + c.Linhas + "saveas\r\n" + copia + "\r\n");
        const Resultado r = Rodar({"--lote", projeto, "--macro", macro});
        EXPECT_EQ(r.Codigo, c.Codigo) << c.Nome << "\n" << r.Erros;
        if (c.Mensagem) {
            EXPECT_TRUE(Contem(r.Erros, std::string("Falha: ") + c.Mensagem)) << c.Nome << "\n" << r.Erros;
            EXPECT_TRUE(Contem(r.Saida, "Concluído com 1 falha(s).")) << c.Nome << "\n" << r.Saida;
        } else {
            EXPECT_TRUE(Contem(r.Saida, "Concluído sem falhas.")) << c.Nome << "\n" << r.Saida;
        }
        // Refused or done, the interpreter went on to save the copy.
        EXPECT_TRUE(plat::ArquivoExiste(copia)) << c.Nome;
        std::error_code ec;
        fs::remove(copia, ec);
    }
}

// A macro runs the chord plug-in (it adds eleven nodes 1 m apart at y 3 m, asks for its bars'
// name, then joins the nodes by their numbers) and, while it asks, a line asks for what would
// rebuild the model under it: the analysis, typed or by its page, or the consistency test. That
// line is refused: the run fails naming the message, the prompt takes the next line, and the
// copy saved holds the ten chord bars between the nodes meant, named by that answer. Without
// such a line the run is a success. The results page of a model analysed before the run is
// refused too: the chord's nodes are not in those results.
TEST_F(ProgramaTeste, PluginEmLoteRecusaOQueRefariaOModeloEnquantoPergunta) {
    const GuardaUnidades unidades;
    const std::string mensagem = "Um plugin está em execução: o modelo não pode ser desfeito nem substituído";
    const struct {
        const char* Nome;
        const char* Linha;
        int Codigo;
        const char* Antes = ""; // the macro's lines before the plug-in
    } casos[] = {
        {"ANAL", "ANAL\r\n", 1},
        {"a página Análise", "PAGINA 3\r\n", 1},
        {"CONSISTENCIA", "CONSISTENCIA\r\n", 1},
        {"a página Resultados depois da análise", "PAGINA 6\r\n", 1, "ANAL\r\n"},
        {"nada", "", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        const std::string copia = raiz + "/banzo.bw3";
        const std::string macro = Macro("banzo.mcr", std::string(c.Antes) + "PLUGIN$banzo.dll$3\r\n" + c.Linha +
                                                         "B\r\nsaveas\r\n" + copia + "\r\n");
        const Resultado r = Rodar({"--lote", projeto, "--macro", macro});
        EXPECT_EQ(r.Codigo, c.Codigo) << r.Saida << r.Erros;
        EXPECT_EQ(Contem(r.Erros, "Falha: " + mensagem), c.Codigo != 0) << r.Erros;
        // An analysis only before the run, whose results the chord leaves behind.
        EXPECT_EQ(Contem(r.Erros, "Análise concluída."), *c.Antes != 0) << r.Erros;
        EXPECT_FALSE(Contem(r.Saida + r.Erros, "Análise: concluída")) << r.Saida;
        CGfx3D v(0, 0, -256, nullptr);
        std::string lida = copia;
        ASSERT_EQ(v.AbrirArquivo(lida, 1), 0);
        const CGeometria& g = v.Modelo->Geometria;
        // The sample portal's 5 nodes and 4 bars, and the chord.
        EXPECT_EQ(g.Nos.Count(), 5 + 11);
        EXPECT_EQ(g.Barras.Count(), 4 + 10);
        const auto em = [](const CPonto* no, int k) {
            return no && no->X == float(k) && no->Y == 3.0f && no->Z == 0.0f;
        };
        for (int i = 0; i < 10; ++i) {
            std::string nome = "-";
            for (CEntidade* e : g.Barras) {
                const auto* b = static_cast<const CLinha*>(e);
                if ((em(b->NoInicial, i) && em(b->NoFinal, i + 1)) ||
                    (em(b->NoInicial, i + 1) && em(b->NoFinal, i)))
                    nome = std::string(b->Nome, strnlen(b->Nome, sizeof b->Nome));
            }
            EXPECT_EQ(nome, "B" + std::to_string(i + 1)) << i;
        }
        std::error_code ec;
        fs::remove(copia, ec);
    }
}

// An input box that a command asks again until it likes the answer: with no macro line left it
// is cancelled, the run fails naming it and ends. The column is made on the analysed sample's
// results page; the layer from two bars in the XY plane of a model with a layer "Existente".
// Each run has a deadline well past the few seconds it takes.
TEST_F(ProgramaTeste, CaixaDeTextoSemLinhaDoMacroCancelaEFalha) {
    const GuardaUnidades unidades;
    const std::string duas = raiz + "/duas.bw3";
    {
        CGfx3D v(0, 0, -256, nullptr);
        CModelo& m = *v.Modelo;
        CListaLinhas& barras = m.Geometria.Barras;
        barras.AdicionarBarraCoordenadas(0, 0, 0, 400, 0, 0);
        barras.AdicionarBarraCoordenadas(0, 0, 0, 0, 300, 0);
        m.Geometria.Layers.Adicionar("Existente");
        ASSERT_TRUE(v.SalvarNativo(duas));
    }
    const std::string pilar = "PAGINA 6\r\nPilar1Novo\r\nP1\r\n";
    const std::string layer = "PAGINA Geometria\r\nNLY\r\ntudo\r\nENTER\r\n";
    const struct {
        const char* nome;
        const std::string& obra;
        std::string linhas;
        const char* caixa; // named by the failure; null: the run succeeds (and saves)
        int pilares;       // in the project after the run
        bool plano1;       // a layer "Plano1" in the project after the run
    } casos[] = {
        {"direção Z sem outra linha", projeto, pilar + "Z\r\n", "Direção X ou Y?", 0, false},
        {"nome de layer vazio", duas, layer + "\r\n", "Novo Layer", 0, false},
        {"nome de layer que já existe", duas, layer + "existente\r\n", "Novo Layer", 0, false},
        {"direção Z, depois X", projeto, pilar + "Z\r\nX\r\ntudo\r\nENTER\r\nsave\r\n", nullptr, 1, false},
        {"direção Z, depois CANCELAR", projeto, pilar + "Z\r\nCANCELAR\r\nsave\r\n", nullptr, 0, false},
        {"nome vazio e existente, depois Plano1", duas, layer + "\r\nExistente\r\nPlano1\r\nsave\r\n", nullptr,
         0, true},
    };
    prazoMs = 60000;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string copia = raiz + "/copia.bw3";
        fs::remove(copia);
        ASSERT_TRUE(plat::CopiarArquivo(c.obra, copia));
        const Resultado r = Rodar({"--lote", copia, "--macro", Macro("caixa.mcr", c.linhas)});
        if (c.caixa) {
            EXPECT_EQ(r.Codigo, 1) << r.Erros.substr(0, 4000);
            EXPECT_TRUE(
                Contem(r.Erros, std::string("Falha: o macro terminou antes da resposta a \"") + c.caixa + "\""))
                << r.Erros.substr(0, 4000);
        } else {
            EXPECT_EQ(r.Codigo, 0) << r.Erros.substr(0, 4000);
        }
        CGfx3D v(0, 0, -256, nullptr);
        ASSERT_TRUE(v.LerNativo(copia, true));
        EXPECT_EQ(v.Modelo->Pilares.Count(), c.pilares);
        bool plano1 = false;
        for (CEntidade* e : v.Modelo->Geometria.Layers)
            plano1 = plano1 || static_cast<CLayer*>(e)->Nome == "Plano1";
        EXPECT_EQ(plano1, c.plano1);
    }
}

// A structure generated for a project not made yet is in no file: the generator asks in its
// form before it builds and says what it built, and the run ends by offering to save it (the
// batch answer: yes), or fails saying the changes were not saved. The bars never go silently.
TEST_F(ProgramaTeste, NovoProjetoGeradoPerguntaAntesESalvaAoFechar) {
    const std::string novo = raiz + "/novo.bw3";
    Resultado r = Rodar({"--lote", "--macro", Macro("novo.mcr", "open_new\r\n" + novo + "\r\n")});
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    EXPECT_TRUE(Contem(r.Erros, "Gerador de estrutura 3D")) << r.Erros;
    EXPECT_TRUE(Contem(r.Erros,
                       "Estrutura gerada: 4 pilares de 3 m e 4 vigas sobre uma planta de 6 m por 6 m "
                       "(8 nós e 8 barras novos)."))
        << r.Erros;
    EXPECT_FALSE(Contem(r.Erros, "Estado -2")) << r.Erros;
    EXPECT_TRUE(Contem(r.Erros, "A estrutura foi alterada.")) << r.Erros;
    EXPECT_TRUE(Contem(r.Saida, "Nós: 8, barras: 8")) << r.Saida;
    ASSERT_TRUE(plat::ArquivoExiste(novo));
    r = Rodar({"--lote", novo});
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    EXPECT_TRUE(Contem(r.Saida, "Nós: 8, barras: 8")) << r.Saida;

    // A name in a folder that does not exist: the save fails and so does the run.
    const std::string semPasta = raiz + "/nao/existe/novo.bw3";
    r = Rodar({"--lote", "--macro", Macro("sem-pasta.mcr", "open_new\r\n" + semPasta + "\r\n")});
    EXPECT_EQ(r.Codigo, 1) << r.Erros;
    EXPECT_TRUE(Contem(r.Erros, "o projeto alterado não foi salvo")) << r.Erros;
}

// A rigid diaphragm's centre node shows only on the pages that show diaphragms; the file holds
// the nodes as the page a project opens on marks them, so a project saved from the geometry
// page, reopened and saved again keeps every byte.
// A project saved after a command, reopened and saved again is the same file: a new rigid
// diaphragm, and a selection left by "COPY" (a selection is not kept by the project).
TEST_F(ProgramaTeste, DiafragmaNovoSalvoReabertoESalvoDeNovoFicaIgual) {
    const struct {
        const char* Nome;
        const char* Linhas;
        const char* Resumo;
    } casos[] = {
        {"NovoDR", "PAGINA 1\r\nNovoDR\r\ntudo\r\nENTER\r\n", "Nós: 6, barras: 9"},
        {"COPY", "PAGINA Geometria\r\nCOPY\r\ntudo\r\nENTER\r\n", "Nós: 5, barras: 4"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        const std::string obra = raiz + "/obra.bw3";
        Resultado r = Rodar(
            {"--lote", projeto, "--macro", Macro("cmd.mcr", std::string(c.Linhas) + "saveas\r\n" + obra + "\r\n")});
        ASSERT_EQ(r.Codigo, 0) << r.Erros;
        EXPECT_TRUE(Contem(r.Saida, c.Resumo)) << r.Saida;
        std::string primeira, segunda;
        ASSERT_TRUE(plat::LerArquivoInteiro(obra, primeira));
        r = Rodar({"--lote", obra, "--macro", Macro("salvar.mcr", "save\r\n")});
        ASSERT_EQ(r.Codigo, 0) << r.Erros;
        ASSERT_TRUE(plat::LerArquivoInteiro(obra, segunda));
        EXPECT_TRUE(primeira == segunda) << "the second save differs from the first";
        std::error_code ec;
        fs::remove(obra, ec);
    }
}

// "Concentrar" in a batch run leaves no load with nothing on it, which reading the project
// would drop: saved, reopened and saved again, the project keeps every byte. The sample portal
// (m, kN; columns 5 m, rafters 5.220 m) gets in state 1 a nodal Fx of -3 at the top of the left
// column, which the column's 1.2 kN/m over 5 m (3 at each end) cancels, and in state 0 a load
// across that column from -2 at its base to 4 at its top, whose reaction at the base is
// 5 (2 x -2 + 4) / 6 = 0 and at the top 5 (-2 + 2 x 4) / 6 = 5.
TEST_F(ProgramaTeste, ConcentrarNaoDeixaCargaNulaESalvaIgualAoReabrir) {
    const std::string original = raiz + "/anuladas.bw3", obra = raiz + "/obra.bw3";
    {
        CGfx3D v(0, 0, -256, nullptr);
        ASSERT_EQ(v.AbrirArquivo(projeto, 1), 0);
        CCarregamentos& c = v.Modelo->Carregamentos;
        ASSERT_EQ(c.Concentradas.Count(), 1);
        c.Concentradas.Carga(0)->F[0] = -3;
        ASSERT_TRUE(c.Distribuidas.AdicionarForca(-2, 4, EIXO_GLOBAL_X, 4, 0, v.Modelo->Geometria.Barras.Barra(0)));
        ASSERT_TRUE(v.SalvarNativo(original));
    }
    Resultado r = Rodar(
        {"--lote", original, "--macro", Macro("concentrar.mcr", "PAGINA 2\r\nConcentrar\r\nsaveas\r\n" + obra + "\r\n")});
    ASSERT_EQ(r.Codigo, 0) << r.Saida << r.Erros;
    std::string primeira, segunda;
    ASSERT_TRUE(plat::LerArquivoInteiro(obra, primeira));
    r = Rodar({"--lote", obra, "--macro", Macro("salvar.mcr", "save\r\n")});
    ASSERT_EQ(r.Codigo, 0) << r.Erros;
    ASSERT_TRUE(plat::LerArquivoInteiro(obra, segunda));
    EXPECT_TRUE(primeira == segunda) << "the second save differs from the first";

    // State, node (from the left base) and Fx, Fz; no other component.
    const double ql2 = 2 * std::sqrt(5.0 * 5.0 + 1.5 * 1.5) / 2;
    const std::vector<std::array<double, 4>> esperadas = {
        {0, 1, 5, -ql2}, {0, 2, 0, -2 * ql2}, {0, 3, 0, -ql2}, {1, 0, 3, 0}};
    CGfx3D v(0, 0, -256, nullptr);
    std::string lida = obra;
    ASSERT_EQ(v.AbrirArquivo(lida, 1), 0);
    const CListaPontos& nos = v.Modelo->Geometria.Nos;
    std::vector<std::array<double, 4>> lidas;
    for (CEntidade* e : v.Modelo->Carregamentos.Concentradas) {
        const auto* carga = static_cast<CCConcentrada*>(e);
        EXPECT_EQ(carga->F[1], 0.0f);
        for (float m : carga->M)
            EXPECT_EQ(m, 0.0f);
        const double x = carga->No->X, z = carga->No->Z;
        // Nodes 0 to 4 from the left base: x 0, 0, 5, 10, 10 with z 0, 5, 6.5, 5, 0.
        const double no = x < 1 ? (z < 1 ? 0 : 1) : x < 6 ? 2 : (z > 1 ? 3 : 4);
        lidas.push_back({double(carga->Estado), no, carga->F[0], carga->F[2]});
    }
    ASSERT_EQ(nos.Count(), 5);
    std::sort(lidas.begin(), lidas.end());
    ASSERT_EQ(lidas.size(), esperadas.size());
    for (std::size_t k = 0; k < lidas.size(); ++k)
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(lidas[k][i], esperadas[k][i], 1e-3) << k << " " << i;
}

// An analysis asked for in a batch run counts only when it ends with success: the program runs
// from a folder of its own beside a stand-in analysis library that answers as it is told.
TEST_F(ProgramaTeste, AnalysisWithoutSuccessFailsTheBatchRun) {
    const std::string pasta = raiz + "/programa";
    fs::create_directory(pasta);
    for (const char* nome : {"quelmar3d", "quelmar3d.dat", "quelmar3d.versao"})
        fs::copy_file(std::string(QM_BIN_DIR) + "/" + nome, pasta + "/" + nome);
    fs::copy_file(QM_SEGORA_TESTE, pasta + "/segora.so");
    programa = pasta + "/quelmar3d";
    const std::string anal = Macro("anal.mcr", "ANAL\r\n");

    Resultado r = Rodar({"--lote", projeto, "--macro", anal});
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    EXPECT_TRUE(Contem(r.Erros, "Nenhum problema detectado")) << r.Erros;

    ambienteExtra["SEGORA_TESTE_FALHA"] = "1";
    r = Rodar({"--lote", projeto, "--macro", anal});
    EXPECT_EQ(r.Codigo, 1) << r.Erros;
    EXPECT_TRUE(Contem(r.Erros, "Falha: a análise não terminou com sucesso")) << r.Erros;
    EXPECT_TRUE(Contem(r.Saida, "Concluído com 1 falha(s).")) << r.Saida;
}

TEST_F(ProgramaTeste, SecondInstanceShowsTheMessageAndLeaves) {
    plat::DefinirPastaTrabalho(execucao + "/quelmar3d");
    {
        plat::TravaInstancia primeira("quelmar3d");
        ASSERT_TRUE(primeira.Obtida()) << primeira.Erro();
        const Resultado r = Rodar({"--lote", projeto});
        EXPECT_EQ(r.Codigo, 1);
        EXPECT_TRUE(Contem(r.Erros, "O Quelmar3D já está em execução.")) << r.Erros;
    }
    plat::DefinirPastaTrabalho("");
    EXPECT_EQ(Rodar({"--lote", projeto}).Codigo, 0);
}

TEST_F(ProgramaTeste, TheSampleMacroRunsFromTheProjectFolder) {
    // The sample macro names its files from the top of the project.
    fs::create_directories(raiz + "/examples");
    fs::create_directories(raiz + "/build");
    ASSERT_TRUE(plat::CopiarArquivo(Exemplos + "/portico.bw3", raiz + "/examples/portico.bw3"));
    const Resultado r = Rodar({"--lote", "--macro", Exemplos + "/exemplo.mcr"}, raiz);
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    EXPECT_TRUE(plat::ArquivoExiste(raiz + "/build/portico-copia.bw3"));
    EXPECT_TRUE(Contem(r.Saida, "Nós: 5, barras: 4, apoios: 5")) << r.Saida;
    // The design page analysed the copy and "DB" designed its four bars.
    EXPECT_TRUE(Contem(r.Saida, "Dimensionamento: 4 barra(s) dimensionada(s)")) << r.Saida << r.Erros;
    // Its page line switches once: one analysis, one design update; "tudo" is taken as it is.
    EXPECT_EQ(Vezes(r.Erros, "Deseja analisar agora?"), 1) << r.Erros;
    EXPECT_EQ(Vezes(r.Erros, "Atualizar dados do dimensionamento?"), 1) << r.Erros;
    EXPECT_EQ(Vezes(r.Erros, "Tente novamente:"), 0) << r.Erros;
}

// Entering the design page answers its update question (Yes) with a design of every bar, which
// gives each bar its profile's section; the bars analysed with other values are named there,
// and again by "DB" after it, since the forces are still those of the analysed values. The
// sample as it is names nothing. Changed: bar 2 with A, Iy and Iz halved; bar 3 on the new-bar
// profile with the section it has (its own profile's), so both of its lines hold.
TEST_F(ProgramaTeste, PaginaDeDimensionamentoNomeiaAsBarrasAnalisadasComOutraSecao) {
    // Each run starts from this file: the close saves what the page's update changed.
    const std::string original = raiz + "/alterado-original.bw3", alterado = raiz + "/alterado.bw3";
    std::string perfil2;
    {
        CGfx3D v(0, 0, -256, nullptr);
        ASSERT_EQ(v.AbrirArquivo(projeto, 1), 0);
        CListaLinhas& barras = v.Modelo->Geometria.Barras;
        ASSERT_EQ(barras.Count(), 4);
        S_DadosDimensionamento& d2 = *barras.Barra(1)->Dimensionamento;
        perfil2 = std::string(d2.Perfil, strnlen(d2.Perfil, sizeof d2.Perfil));
        ASSERT_NE(perfil2, PerfilPadrao);
        d2.Area /= 2, d2.Iy /= 2, d2.Iz /= 2;
        S_DadosDimensionamento& d3 = *barras.Barra(2)->Dimensionamento;
        ASSERT_NE(std::string(d3.Perfil), PerfilPadrao);
        std::snprintf(d3.Perfil, sizeof d3.Perfil, "%s", PerfilPadrao);
        ASSERT_TRUE(v.SalvarNativo(original));
    }
    const std::string secao2 = "Barra 2: perfil " + perfil2 + ", seção diferente da analisada";
    const std::string secao3 = std::string("Barra 3: perfil ") + PerfilPadrao + ", seção diferente da analisada";
    const std::string padrao3 = std::string("Barra 3: perfil ") + PerfilPadrao + ", o perfil padrão das barras novas";
    const std::string pagina = "PAGINA Dimensionamento\r\n", db = "DB\r\ntudo\r\nENTER\r\n";
    const struct {
        const char* caso;
        bool alterar;
        std::string macro;
        int vezes; // each line of the changed bars
    } casos[] = {
        {"o exemplo, a página", false, pagina, 0},
        {"o exemplo, a página e DB", false, pagina + db, 0},
        {"alterado, a página", true, pagina, 1},
        {"alterado, a página e DB", true, pagina + db, 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_TRUE(plat::CopiarArquivo(original, alterado));
        const Resultado r = Rodar({"--lote", c.alterar ? alterado : projeto, "--macro", Macro("dim.mcr", c.macro)});
        EXPECT_EQ(r.Codigo, 0) << r.Erros;
        EXPECT_EQ(Vezes(r.Erros, "Atualizar dados do dimensionamento?"), 1) << r.Erros;
        EXPECT_TRUE(Contem(r.Saida, "Dimensionamento: 4 barra(s) dimensionada(s)")) << r.Saida << r.Erros;
        EXPECT_EQ(Vezes(r.Erros, secao2), c.vezes) << r.Erros;
        EXPECT_EQ(Vezes(r.Erros, secao3), c.vezes) << r.Erros;
        EXPECT_EQ(Vezes(r.Erros, padrao3), c.vezes) << r.Erros;
        // Nothing else is named: no other bar, no ratio at the cap.
        EXPECT_EQ(Vezes(r.Erros, "Barra "), 3 * c.vezes) << r.Erros;
    }
}

// The design page's update (Yes) gives each bar its profile's section as one undo step that
// marks the model modified: after it the close asks to save (and the batch run saves), and UNDO
// gives back the section typed for bar 2 (A, Iy and Iz halved), which a copy saved then keeps.
TEST_F(ProgramaTeste, AtualizacaoDaPaginaDeDimensionamentoSeDesfazEPedeParaSalvar) {
    const auto secao = [](std::string arquivo) {
        CGfx3D v(0, 0, -256, nullptr);
        EXPECT_EQ(v.AbrirArquivo(arquivo, 1), 0) << arquivo;
        std::array<float, 4> r{};
        if (v.Modelo->Geometria.Barras.Count() < 2) return r;
        const S_DadosDimensionamento& d = *v.Modelo->Geometria.Barras.Barra(1)->Dimensionamento;
        return std::array<float, 4>{d.Area, d.Ix, d.Iy, d.Iz};
    };
    const std::array<float, 4> perfil = secao(projeto);
    std::array<float, 4> digitada = perfil;
    digitada[0] /= 2, digitada[2] /= 2, digitada[3] /= 2;
    const auto alterado = [&](const std::string& arquivo) {
        CGfx3D v(0, 0, -256, nullptr);
        std::string original = projeto;
        ASSERT_EQ(v.AbrirArquivo(original, 1), 0);
        S_DadosDimensionamento& d = *v.Modelo->Geometria.Barras.Barra(1)->Dimensionamento;
        d.Area = digitada[0], d.Iy = digitada[2], d.Iz = digitada[3];
        ASSERT_TRUE(v.SalvarNativo(arquivo));
    };
    const auto iguais = [](const std::array<float, 4>& a, const std::array<float, 4>& b) {
        for (std::size_t k = 0; k < a.size(); ++k)
            if (std::fabs(a[k] - b[k]) > 1e-4f * std::fabs(b[k])) return false;
        return true;
    };
    const std::string pagina = "PAGINA Dimensionamento\r\n";

    // The update alone: the close asks, and saves the project with the profile's section.
    const std::string atualizado = raiz + "/atualizado.bw3";
    alterado(atualizado);
    ASSERT_EQ(secao(atualizado), digitada);
    Resultado r = Rodar({"--lote", atualizado, "--macro", Macro("pagina.mcr", pagina)});
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    EXPECT_EQ(Vezes(r.Erros, "Atualizar dados do dimensionamento?"), 1) << r.Erros;
    EXPECT_EQ(Vezes(r.Erros, "A estrutura foi alterada."), 1) << r.Erros;
    EXPECT_TRUE(iguais(secao(atualizado), perfil));

    // Undone: the typed section is back.
    const std::string desfeito = raiz + "/desfeito.bw3", copia = raiz + "/desfeito-copia.bw3";
    alterado(desfeito);
    r = Rodar({"--lote", desfeito, "--macro", Macro("desfazer.mcr", pagina + "UNDO\r\nsaveas\r\n" + copia + "\r\n")});
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    EXPECT_TRUE(iguais(secao(copia), digitada));
}

// "TL" on the design page marks the picked nodes laterally braced, which the project keeps:
// after a save, the close asks to save again and the file holds the marks; "UNDO" takes them
// back, as a copy saved then shows.
TEST_F(ProgramaTeste, TravamentoLateralSeDesfazEPedeParaSalvar) {
    const GuardaUnidades unidades;
    const auto marcados = [](std::string arquivo) {
        CGfx3D v(0, 0, -256, nullptr);
        EXPECT_EQ(v.AbrirArquivo(arquivo, 1), 0) << arquivo;
        int n = 0;
        for (CEntidade* e : v.Modelo->Geometria.Nos)
            n += static_cast<CPonto*>(e)->TravamentoLateral ? 1 : 0;
        return n;
    };
    ASSERT_EQ(marcados(projeto), 0);
    const std::string salvo = raiz + "/salvo.bw3", desfeito = raiz + "/desfeito.bw3";
    const std::string inicio = "PAGINA Dimensionamento\r\nsaveas\r\n" + salvo + "\r\nTL\r\ntudo\r\nENTER\r\n";
    Resultado r = Rodar({"--lote", projeto, "--macro", Macro("tl.mcr", inicio)});
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    EXPECT_EQ(Vezes(r.Erros, "A estrutura foi alterada."), 1) << r.Erros;
    EXPECT_EQ(marcados(salvo), 5);

    r = Rodar({"--lote", projeto, "--macro", Macro("undo.mcr", inicio + "UNDO\r\nsaveas\r\n" + desfeito + "\r\n")});
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    EXPECT_EQ(marcados(desfeito), 0);
}

// After a design run, a material list (whose name box takes the macro's next line as a file
// dialog does) and a drawing export, "saveas" writes the copy and the run reports success.
TEST_F(ProgramaTeste, SaveAfterADesignRunIsASuccess) {
    const std::string copia = raiz + "/copia.bw3", desenho = raiz + "/desenho.dxf";
    const std::string macro =
        Macro("projeto.mcr", "PAGINA Dimensionamento\r\nDB\r\ntudo\r\nENTER\r\nlm\r\ntudo\r\nENTER\r\n"
                             "Lista do galpão\r\ndxfout\r\n" +
                                 desenho + "\r\nsaveas\r\n" + copia + "\r\n");
    const Resultado r = Rodar({"--lote", projeto, "--macro", macro});
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    EXPECT_TRUE(Contem(r.Erros, "Nome da lista de material: Lista -> Lista do galpão")) << r.Erros;
    EXPECT_FALSE(Contem(r.Erros, "Comando fora de contexto")) << r.Erros;
    EXPECT_EQ(Vezes(r.Erros, "Tente novamente:"), 0) << r.Erros;
    EXPECT_TRUE(plat::ArquivoExiste(desenho));
    EXPECT_TRUE(plat::ArquivoExiste(copia));
    EXPECT_TRUE(Contem(r.Saida, "Projeto: " + copia)) << r.Saida;
}

// "saveas" succeeds when its file is written, a drawing as well as a project, on a model
// modified by a design run or untouched; a drawing leaves the model modified, so the close
// saves the project under its own name.
TEST_F(ProgramaTeste, SaveAsADrawingOrAProjectIsASuccessWhenTheFileIsWritten) {
    const std::string dimensionar = "PAGINA Dimensionamento\r\nDB\r\ntudo\r\nENTER\r\n";
    const struct {
        bool alterado;
        const char* nome;
        const char* inicio; // what the written file starts with
    } casos[] = {
        {true, "desenho.dxf", " 0\r\nSECTION"},
        {false, "desenho.dxf", " 0\r\nSECTION"},
        {true, "Desenho.DXF", " 0\r\nSECTION"},
        {true, "copia.bw3", ""},
        {false, "copia.bw3", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nome) + (c.alterado ? " alterado" : " inalterado"));
        ASSERT_TRUE(plat::CopiarArquivo(Exemplos + "/portico.bw3", projeto));
        const std::string alvo = raiz + "/" + c.nome;
        std::error_code ec;
        fs::remove(alvo, ec);
        const std::string macro =
            Macro("salvar.mcr", (c.alterado ? dimensionar : std::string()) + "saveas\r\n" + alvo + "\r\n");
        const Resultado r = Rodar({"--lote", projeto, "--macro", macro});
        EXPECT_EQ(r.Codigo, 0) << r.Erros;
        EXPECT_FALSE(Contem(r.Erros, "Comando fora de contexto")) << r.Erros;
        std::string conteudo;
        ASSERT_TRUE(plat::LerArquivoInteiro(alvo, conteudo));
        EXPECT_EQ(conteudo.substr(0, std::string(c.inicio).size()), c.inicio);
        EXPECT_GT(conteudo.size(), 100u);
    }
}

// ---------------------------------------------------------------------------------------------
// Where the program writes: never beside itself

// Every file below a folder with its size and modification time: what a run may not change.
std::map<std::string, std::string> Listagem(const std::string& pasta) {
    std::map<std::string, std::string> r;
    for (const auto& e : fs::recursive_directory_iterator(pasta)) {
        std::error_code ec;
        const auto tamanho = e.is_regular_file() ? e.file_size(ec) : 0;
        const auto hora = fs::last_write_time(e.path(), ec).time_since_epoch().count();
        r[fs::relative(e.path(), pasta).string()] = std::to_string(tamanho) + "@" + std::to_string(hora);
    }
    return r;
}

// A copy of the program folder made of hard links (copies where links cannot be made), with
// every folder read-only, as an installed program is.
std::string PastaProgramaSomenteLeitura(const std::string& destino) {
    const std::string origem = QM_BIN_DIR;
    fs::create_directories(destino);
    for (const auto& e : fs::recursive_directory_iterator(origem)) {
        const fs::path alvo = fs::path(destino) / fs::relative(e.path(), origem);
        std::error_code ec;
        if (e.is_directory()) {
            fs::create_directories(alvo);
        } else if (e.is_regular_file()) {
            fs::create_hard_link(e.path(), alvo, ec);
            if (ec) fs::copy_file(e.path(), alvo);
        }
    }
    std::vector<fs::path> pastas{destino};
    for (const auto& e : fs::recursive_directory_iterator(destino))
        if (e.is_directory()) pastas.push_back(e.path());
    for (const fs::path& p : pastas)
        fs::permissions(p, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    return destino;
}

void DevolverEscrita(const std::string& pasta) {
    std::error_code ec;
    fs::permissions(pasta, fs::perms::owner_write, fs::perm_options::add, ec);
    for (const auto& e : fs::recursive_directory_iterator(pasta, ec))
        if (e.is_directory()) fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add, ec);
}

// A "saveas" whose file cannot be written renames nothing: the run says why and fails, the
// summary names the project it began with, whatever stood at the target stays, and the macro
// stops there: its next line (a plain "save") does not run, nor does the end of the run save
// the changes over the project, which keeps what it held. A read-only folder is read-only for the run even as
// root (it runs without the capability to write past the folder's mode); a full disk, a
// folder that does not exist and a "folder" that is a file fail for every user.
TEST_F(ProgramaTeste, SalvarComoQueNaoGravaDeixaONomeDoProjeto) {
    const std::string anterior = "projeto anterior";
    const std::string somenteLeitura = raiz + "/somente-leitura", cheio = raiz + "/cheio";
    fs::create_directories(somenteLeitura);
    fs::create_directories(cheio);
    ASSERT_TRUE(plat::GravarArquivoInteiro(somenteLeitura + "/copia.bw3", anterior));
    ASSERT_TRUE(plat::GravarArquivoInteiro(cheio + "/copia.bw3", anterior));
    ASSERT_TRUE(plat::GravarArquivoInteiro(raiz + "/nota.txt", "nota"));
    fs::permissions(somenteLeitura, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    struct Devolver {
        std::string pasta;
        ~Devolver() { DevolverEscrita(pasta); }
    } devolver{somenteLeitura};
    // Where this machine cannot keep a process from writing there, that row is not made here.
    const auto pastaRecusa = [&] { return PastaRecusaEscrita(somenteLeitura); };

    const struct {
        const char* Nome;
        std::string Alvo;
        bool Anterior; // a file stood at the target
        rlim_t Limite;
        bool Permissoes;
    } casos[] = {
        {"pasta somente leitura", somenteLeitura + "/copia.bw3", true, 0, true},
        {"disco cheio", cheio + "/copia.bw3", true, 4096, false},
        {"pasta inexistente", raiz + "/falta/copia.bw3", false, 0, false},
        {"caminho por um arquivo", raiz + "/nota.txt/copia.bw3", false, 0, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        if (c.Permissoes && !pastaRecusa()) {
            std::printf("[ note ] %s: this machine cannot keep a process from writing there\n", c.Nome);
            continue;
        }
        ASSERT_TRUE(plat::CopiarArquivo(Exemplos + "/portico.bw3", projeto));
        limiteArquivos = c.Limite;
        permissoesValem = c.Permissoes;
        // A new bar, "saveas" onto the target, then a plain "save".
        const std::string macro = Macro("falha.mcr", "PAGINA Geometria\r\nLINE\r\n1000,1000,0\r\n1000,1000,300\r\n"
                                                     "ENTER\r\nENTER\r\nsaveas\r\n" +
                                                         c.Alvo + "\r\nsave\r\n");
        const Resultado r = Rodar({"--lote", projeto, "--macro", macro});
        limiteArquivos = 0;
        permissoesValem = false;
        EXPECT_EQ(r.Codigo, 1) << r.Erros;
        EXPECT_TRUE(Contem(r.Erros, "Não foi possível salvar o arquivo:\n" + c.Alvo + "\n")) << r.Erros;
        EXPECT_TRUE(Contem(r.Saida, "Projeto: " + projeto + "\n")) << r.Saida;
        EXPECT_TRUE(Contem(r.Saida, "Nós: 7, barras: 5")) << r.Saida;
        std::string conteudo;
        if (c.Anterior) {
            ASSERT_TRUE(plat::LerArquivoInteiro(c.Alvo, conteudo));
            EXPECT_EQ(conteudo, anterior);
        } else {
            EXPECT_FALSE(fs::exists(c.Alvo));
        }
        EXPECT_TRUE(Contem(r.Erros, "O arquivo da linha 8 do macro não foi gravado: as linhas seguintes do macro "
                                    "não foram executadas."))
            << r.Erros;
        EXPECT_TRUE(Contem(r.Erros, "o projeto alterado não foi salvo")) << r.Erros;
        EXPECT_FALSE(Contem(r.Erros, "Não foi possível salvar o arquivo:\n" + projeto + "\n")) << r.Erros;
        const Resultado lido = Rodar({"--lote", projeto});
        EXPECT_EQ(lido.Codigo, 0) << lido.Erros;
        EXPECT_TRUE(Contem(lido.Saida, "Nós: 5, barras: 4")) << lido.Saida;
    }
}

// An installed program: analysed, designed, exported and saved from a read-only program
// folder; the settings live in the user's folder and are read back from there.
TEST_F(ProgramaTeste, ARunFromAReadOnlyProgramFolderKeepsSettingsInTheUsersFolder) {
    const std::string pasta = PastaProgramaSomenteLeitura(raiz + "/instalado");
    struct Devolver {
        std::string pasta;
        ~Devolver() { DevolverEscrita(pasta); }
    } devolver{pasta};
    const auto antes = Listagem(pasta);
    const auto binAntes = Listagem(QM_BIN_DIR);
    programa = pasta + "/quelmar3d";

    // A setting the user chose before: read from the user's folder and written back there.
    const std::string usuario = raiz + "/config/quelmar3d";
    fs::create_directories(usuario);
    ASSERT_TRUE(plat::GravarArquivoInteiro(usuario + "/quelmar3d.cfg", "[Modelo]\r\nAutoSaveTempo=17\r\n"));
    const std::string dxf = raiz + "/portico.dxf";
    const Resultado r =
        Rodar({"--lote", projeto, "--macro",
               Macro("instalado.mcr",
                     "saveas\r\n" + dxf + "\r\nPAGINA Dimensionamento\r\nDB\r\ntudo\r\nENTER\r\n")});
    EXPECT_EQ(r.Codigo, 0) << r.Saida << r.Erros;
    EXPECT_TRUE(Contem(r.Saida, "Dimensionamento: 4 barra(s) dimensionada(s)")) << r.Saida << r.Erros;
    EXPECT_TRUE(plat::ArquivoExiste(dxf));

    plat::ArquivoIni cfg(usuario + "/quelmar3d.cfg");
    EXPECT_EQ(cfg.LerInteiro("Modelo", "AutoSaveTempo", 0), 17);
    EXPECT_TRUE(cfg.ExisteSecao("Cores")); // written at the end of the run
    EXPECT_TRUE(plat::ArquivoExiste(usuario + "/quelmar3d.mru"));
    EXPECT_TRUE(plat::ArquivoExiste(usuario + "/quelmar3d_dxf.cfg"));

    // Nothing new, nothing changed beside either program.
    EXPECT_EQ(Listagem(pasta), antes);
    EXPECT_EQ(Listagem(QM_BIN_DIR), binAntes);
}

// A config and a runtime folder whose names the code page cannot hold are used as they are
// named, never as their "?" spelling, which here names other folders with settings of
// their own: those stay untouched, and the user's setting is read and written back.
TEST_F(ProgramaTeste, FoldersOutsideTheCodePageAreUsedAsNamed) {
    const std::string grego = "\xCE\xB1\xCE\xB2"; // αβ in UTF-8, as the system gives it
    const std::string config = raiz + "/" + grego, configErrada = raiz + "/??";
    const std::string execucaoGrega = raiz + "/run-" + grego, execucaoErrada = raiz + "/run-??";
    for (const std::string& p : {config + "/quelmar3d", configErrada + "/quelmar3d"})
        fs::create_directories(p);
    for (const std::string& p : {execucaoGrega, execucaoErrada}) {
        fs::create_directory(p);
        fs::permissions(p, fs::perms::owner_all, fs::perm_options::replace);
    }
    const auto gravar = [](const std::string& caminho, const std::string& texto) {
        std::ofstream(caminho, std::ios::binary) << texto;
    };
    gravar(config + "/quelmar3d/quelmar3d.cfg", "[Modelo]\r\nAutoSaveTempo=17\r\n");
    gravar(configErrada + "/quelmar3d/quelmar3d.cfg", "[Modelo]\r\nAutoSaveTempo=11\r\n");
    const auto erradaAntes = Listagem(configErrada);
    ambienteExtra["XDG_CONFIG_HOME"] = config;
    ambienteExtra["XDG_RUNTIME_DIR"] = execucaoGrega;

    const Resultado r = Rodar({"--lote", projeto});
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    EXPECT_EQ(Listagem(configErrada), erradaAntes);
    EXPECT_TRUE(fs::is_empty(execucaoErrada));
    EXPECT_TRUE(fs::is_directory(execucaoGrega + "/quelmar3d"));

    std::ifstream lido(config + "/quelmar3d/quelmar3d.cfg", std::ios::binary);
    const std::string cfg((std::istreambuf_iterator<char>(lido)), std::istreambuf_iterator<char>());
    EXPECT_NE(cfg.find("AutoSaveTempo=17"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("[Cores]"), std::string::npos) << cfg; // written at the end of the run
    std::ifstream recentes(config + "/quelmar3d/quelmar3d.mru", std::ios::binary);
    std::string primeiro;
    std::getline(recentes, primeiro);
    EXPECT_EQ(primeiro, projeto + "\r");
}

// The files the program keeps for the user and writes back (the settings, the recent-files list,
// the drawing export's options), as another editor saved them or damaged: UTF-16 with its mark
// is read as text and written back in Windows-1252; anything the reader cannot take (UTF-16
// without its mark, a NUL, a mark before a section, a character outside the code page) is said
// on the standard error, naming the file and its first such line, and the file stays byte for
// byte as it was; the run goes on with the defaults.
TEST_F(ProgramaTeste, ArquivosDoUsuarioDeOutroEditorOuDanificados) {
    const std::string usuario = raiz + "/config/quelmar3d";
    const std::string cfg = usuario + "/quelmar3d.cfg", mru = usuario + "/quelmar3d.mru",
                      dxf = usuario + "/quelmar3d_dxf.cfg", desenho = raiz + "/desenho.dxf";
    const auto utf16 = [](const std::string& ansi, bool marca) {
        std::string bytes = marca ? "\xFF\xFE" : "";
        for (const char c : ansi) {
            const char16_t u = plat::CaractereUnicode(static_cast<unsigned char>(c));
            bytes += static_cast<char>(u & 0xFF);
            bytes += static_cast<char>(u >> 8);
        }
        return bytes;
    };
    const std::string ajustes = "[Impressão]\r\nUsarTodoEspaço=1\r\n[Dim]\r\nFlechaMaxima=300\r\n"
                                "[Modelo]\r\nAutoSaveTempo=17\r\n";
    std::string nul = ajustes;
    nul.insert(nul.find("Maxima"), 1, '\0');
    std::string marca = ajustes;
    marca.insert(marca.find("[Dim]"), "\xEF\xBB\xBF");
    // "→" (U+2192) at the end of the limit's line.
    std::string seta = utf16(ajustes, true);
    seta.insert(seta.find(utf16("300", false)) + 6, std::string("\x92\x21", 2));
    const std::string exportar = Macro("dxf.mcr", "saveas\r\n" + desenho + "\r\n");
    const struct {
        const char* nome;
        std::string arquivo, bytes;
        int linha; // the first line not taken, 0 when none
        std::string dito;
        std::vector<std::string> argumentos;
    } casos[] = {
        {"configuração em UTF-16 com marca", cfg, utf16(ajustes, true), 0, "", {"--lote", projeto}},
        {"configuração em UTF-16 sem marca", cfg, utf16(ajustes, false), 1, "O arquivo de configuração ",
         {"--lote", projeto}},
        {"configuração com NUL na chave", cfg, nul, 4, "O arquivo de configuração ", {"--lote", projeto}},
        {"configuração com marca antes de [Dim]", cfg, marca, 3, "O arquivo de configuração ", {"--lote", projeto}},
        {"configuração com caractere fora da página de código", cfg, seta, 4, "O arquivo de configuração ",
         {"--lote", projeto}},
        {"arquivos recentes em UTF-16 com marca", mru, utf16("/obras/Galpão.bw3\r\n", true), 0, "",
         {"--lote", projeto}},
        {"arquivos recentes em UTF-16 sem marca", mru, utf16("/obras/Galpão.bw3\r\n", false), 1,
         "A lista de arquivos recentes ", {"--lote", projeto}},
        {"arquivos recentes com NUL", mru, std::string("/obras/a.bw3\r\n/obras/b") + '\0' + ".bw3\r\n", 2,
         "A lista de arquivos recentes ", {"--lote", projeto}},
        {"opções do DXF em UTF-16 sem marca", dxf, utf16("[DxfExport]\r\nNos=1\r\n", false), 1,
         "O arquivo de opções do DXF ", {"--lote", projeto, "--macro", exportar}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        std::error_code ec;
        fs::remove_all(raiz + "/config", ec);
        fs::create_directories(usuario);
        ASSERT_TRUE(plat::GravarArquivoInteiro(c.arquivo, c.bytes));
        const Resultado r = Rodar(c.argumentos);
        EXPECT_EQ(r.Codigo, 0) << r.Erros;
        std::string depois;
        ASSERT_TRUE(plat::LerArquivoInteiro(c.arquivo, depois));
        if (c.linha > 0) {
            const std::string danificado = c.dito + c.arquivo + (c.arquivo == mru ? " está danificada" : " está danificado") +
                                           " (linha " + std::to_string(c.linha) + ")";
            EXPECT_TRUE(Contem(r.Erros, danificado)) << r.Erros;
            EXPECT_EQ(depois, c.bytes) << "the user's file stays as it was";
            continue;
        }
        EXPECT_EQ(Vezes(r.Erros, "danificad"), 0) << r.Erros;
        EXPECT_EQ(depois.find('\0'), std::string::npos);
        if (c.arquivo == cfg) {
            EXPECT_NE(depois.find("\r\nFlechaMaxima=300\r\n"), std::string::npos) << depois;
            EXPECT_NE(depois.find("\r\nUsarTodoEspa\xE7o=1\r\n"), std::string::npos) << depois;
            EXPECT_NE(depois.find("\r\nAutoSaveTempo=17\r\n"), std::string::npos) << depois;
        } else {
            EXPECT_EQ(depois, projeto + "\r\n/obras/Galp\xE3o.bw3\r\n");
        }
    }
}

// A full disk: neither the settings nor the recent-files list can be written. Each failure is
// said, naming its file, and each file keeps what it held.
TEST_F(ProgramaTeste, AFullDiskKeepsTheSettingsAndTheRecentListAndSaysSo) {
    const std::string usuario = raiz + "/config/quelmar3d";
    fs::create_directories(usuario);
    const std::string cfg = usuario + "/quelmar3d.cfg", mru = usuario + "/quelmar3d.mru";
    const std::string cfgAntes = "[Modelo]\r\nAutoSaveTempo=17\r\n", mruAntes = "/obras/antiga.bw3\r\n";
    ASSERT_TRUE(plat::GravarArquivoInteiro(cfg, cfgAntes));
    ASSERT_TRUE(plat::GravarArquivoInteiro(mru, mruAntes));
    limiteArquivos = 8;
    const Resultado r = Rodar({"--lote", projeto});
    EXPECT_TRUE(Contem(r.Erros, "Não foi possível gravar o arquivo de configuração " + cfg)) << r.Erros;
    EXPECT_TRUE(Contem(r.Erros, "Não foi possível gravar a lista de arquivos recentes " + mru)) << r.Erros;
    std::string conteudo;
    ASSERT_TRUE(plat::LerArquivoInteiro(cfg, conteudo));
    EXPECT_EQ(conteudo, cfgAntes);
    ASSERT_TRUE(plat::LerArquivoInteiro(mru, conteudo));
    EXPECT_EQ(conteudo, mruAntes);
}

// Two runs at the same time, each with its own runtime and config folders, analyse two
// different models and each reads its own results: the response file and the result files
// are the run's own.
TEST_F(ProgramaTeste, TwoRunsAtOnceEachReadTheirOwnResults) {
    // The analysis saves its project: each run moves a fresh copy.
    const std::string movido = raiz + "/movido.bw3", movido2 = raiz + "/movido2.bw3";
    ASSERT_TRUE(plat::CopiarArquivo(projeto, movido));
    ASSERT_TRUE(plat::CopiarArquivo(projeto, movido2));
    // The second model is the sample moved along x: the same forces, other moments.
    const std::string mover = Macro("mover.mcr", "PAGINA Geometria\r\nMOVE\r\ntudo\r\nENTER\r\n0,0,0\r\n20,0,0\r\nANAL\r\n");
    const std::string anal = Macro("anal.mcr", "ANAL\r\n");
    const auto reacoes = [](const std::string& saida) {
        std::string r;
        for (std::size_t p = saida.find(plat::AnsiParaUtf8("Reações")); p != std::string::npos;
             p = saida.find(plat::AnsiParaUtf8("Reações"), p + 1))
            r += saida.substr(p, saida.find('\n', p) - p) + "\n";
        return r;
    };
    // Each alone first: what each must read when they run together.
    const Resultado a = Rodar({"--lote", projeto, "--macro", anal});
    const Resultado b = Rodar({"--lote", movido, "--macro", mover});
    ASSERT_EQ(a.Codigo, 0) << a.Erros;
    ASSERT_EQ(b.Codigo, 0) << b.Erros;
    ASSERT_FALSE(reacoes(a.Saida).empty()) << a.Saida;
    ASSERT_NE(reacoes(a.Saida), reacoes(b.Saida)); // a mix-up would show

    const auto iniciar = [&](QProcess& p, const std::string& nome, const QStringList& args) {
        QProcessEnvironment amb = Ambiente();
        const std::string propria = raiz + "/" + nome;
        fs::create_directories(propria + "/run");
        fs::permissions(propria + "/run", fs::perms::owner_all, fs::perm_options::replace);
        amb.insert("XDG_RUNTIME_DIR", QString::fromStdString(propria + "/run"));
        amb.insert("XDG_CONFIG_HOME", QString::fromStdString(propria + "/config"));
        p.setProcessEnvironment(amb);
        p.setWorkingDirectory(QString::fromStdString(raiz));
        p.start(QString::fromStdString(programa), args);
    };
    QProcess pa, pb;
    iniciar(pa, "a", {"--lote", QString::fromStdString(projeto), "--macro", QString::fromStdString(anal)});
    iniciar(pb, "b", {"--lote", QString::fromStdString(movido2), "--macro", QString::fromStdString(mover)});
    ASSERT_TRUE(pa.waitForFinished(120000));
    ASSERT_TRUE(pb.waitForFinished(120000));
    const std::string sa = pa.readAllStandardOutput().toStdString(),
                      sb = pb.readAllStandardOutput().toStdString();
    EXPECT_EQ(pa.exitCode(), 0) << pa.readAllStandardError().toStdString();
    EXPECT_EQ(pb.exitCode(), 0) << pb.readAllStandardError().toStdString();
    EXPECT_EQ(reacoes(sa), reacoes(a.Saida));
    EXPECT_EQ(reacoes(sb), reacoes(b.Saida));
}

// The tests leave the developer's own settings alone: a recent-files list planted where the
// developer's program keeps it stays as it was after a run that opens and saves a project.
TEST_F(ProgramaTeste, ARunLeavesTheDevelopersRecentFilesAlone) {
    const std::string desenvolvedor = raiz + "/desenvolvedor";
    fs::create_directories(desenvolvedor + "/quelmar3d");
    const std::string plantada = desenvolvedor + "/quelmar3d/quelmar3d.mru";
    const std::string lista = "/home/eng/obras/galpao.bw3\r\n";
    ASSERT_TRUE(plat::GravarArquivoInteiro(plantada, lista));
    const char* antes = std::getenv("XDG_CONFIG_HOME");
    const std::string antigo = antes ? antes : "";
    setenv("XDG_CONFIG_HOME", desenvolvedor.c_str(), 1);
    // A list an older build left in the program folder may be there; it must stay as it was.
    const std::string naPasta = std::string(QM_BIN_DIR) + "/quelmar3d.mru";
    const bool haviaNaPasta = fs::exists(naPasta);
    std::string listaNaPasta;
    if (haviaNaPasta) {
        ASSERT_TRUE(plat::LerArquivoInteiro(naPasta, listaNaPasta));
    }
    const std::string copia = raiz + "/copia.bw3";
    const Resultado r =
        Rodar({"--lote", projeto, "--macro", Macro("salvar.mcr", "saveas\r\n" + copia + "\r\n")});
    if (antes)
        setenv("XDG_CONFIG_HOME", antigo.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    std::string depois;
    ASSERT_TRUE(plat::LerArquivoInteiro(plantada, depois));
    EXPECT_EQ(depois, lista);
    ASSERT_EQ(fs::exists(naPasta), haviaNaPasta);
    if (haviaNaPasta) {
        std::string depoisNaPasta;
        ASSERT_TRUE(plat::LerArquivoInteiro(naPasta, depoisNaPasta));
        EXPECT_EQ(depoisNaPasta, listaNaPasta);
    }
    // The run's own list has the project it saved.
    std::string propria;
    ASSERT_TRUE(plat::LerArquivoInteiro(raiz + "/config/quelmar3d/quelmar3d.mru", propria));
    EXPECT_NE(propria.find("copia.bw3"), std::string::npos) << propria;
}

} // namespace
