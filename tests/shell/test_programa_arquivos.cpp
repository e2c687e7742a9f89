// Files written by other editors, as the batch program reads them: a macro with a line it
// refuses runs none of its lines; a drawing, an exchange file or a project refused as damaged
// is an open that failed (exit code 1, and the macro's next lines, meant for its model, do not
// run); a number cut short ("2,5", "2" and a NUL before ".5") is refused naming its line, never
// read as its first digits. Every file the run was given stays byte for byte as it was.
#include "ProgramaTeste.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Ler(const std::string& caminho) {
    std::string c;
    plat::LerArquivoInteiro(caminho, c);
    return c;
}

// The ASCII text as UTF-16LE, as an editor saves it, with or without its byte-order mark.
std::string Utf16(const std::string& texto, bool marca) {
    std::string s = marca ? std::string("\xFF\xFE", 2) : std::string();
    for (char c : texto) {
        s += c;
        s += '\0';
    }
    return s;
}

// The text with its first `de` replaced by `para` (which must be there).
std::string Trocar(std::string texto, const std::string& de, const std::string& para) {
    const std::size_t p = texto.find(de);
    EXPECT_NE(p, std::string::npos) << de;
    if (p != std::string::npos) texto.replace(p, de.size(), para);
    return texto;
}

// The number of the line that starts at byte `posicao`.
int LinhaEm(const std::string& texto, std::size_t posicao) {
    return 1 + static_cast<int>(std::count(texto.begin(), texto.begin() + static_cast<long>(posicao), '\n'));
}

// Every regular file under the folder with its content, the run's own folders aside.
std::map<std::string, std::string> Arquivos(const std::string& pasta) {
    std::map<std::string, std::string> r;
    for (const auto& e : fs::directory_iterator(pasta))
        if (e.is_regular_file()) r[e.path().filename().string()] = Ler(e.path().string());
    return r;
}

const std::string Desenho = "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n8\r\nPilares\r\n10\r\n0\r\n20\r\n0\r\n"
                            "30\r\n0\r\n11\r\n100\r\n21\r\n0\r\n31\r\n0\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";
const std::string Estrutura = "SYSTEM\r\n  DOF=UX,UY,UZ,RX,RY,RZ  LENGTH=m  FORCE=KN\r\n\r\nJOINT\r\n"
                              "  1   X=0   Y=0   Z=0\r\n  2   X=0   Y=0   Z=3\r\n  3   X=4   Y=0   Z=3\r\n\r\n"
                              "RESTRAINT\r\n  ADD=1  DOF=U1,U2,U3\r\n\r\n"
                              "FRAME\r\n  1  J=1,2  SEC=A\r\n  2  J=2,3  SEC=A\r\n";

} // namespace

// `PAGINA Geometria` / `saveas` / a name it refuses / `ERASE` / `tudo` / (empty) / `save` once
// cancelled the Save As, erased the project and saved the empty model over it. Every row runs
// through the two routes a macro takes: the batch program's --macro, and a macro file opened
// in the program (the window's route, which reads it through the open of its file type).
TEST_F(ProgramaTeste, MacroComLinhaRecusadaNaoExecutaNenhumaLinha) {
    const std::string antes = "PAGINA Geometria\r\nsaveas\r\n";
    const std::string depois = "\r\nERASE\r\ntudo\r\n\r\nsave\r\n";
    const std::string caracteres = "do macro contém caracteres que o programa não pode usar: nenhuma linha do "
                                   "macro foi executada.";
    struct Caso {
        const char* Nome;
        std::string Macro;
        int Linha;
    };
    const std::vector<Caso> casos = {
        {"NUL", antes + std::string("novo\0.bw3", 9) + depois, 3},
        {"caractere fora do código", antes + "P\xC3\xB3rtico\xE2\x86\x92novo.bw3" + depois, 3},
        {"marca no meio de um arquivo UTF-8", antes + "\xEF\xBB\xBFnovo.bw3" + depois, 3},
        {"marca no meio de um arquivo Windows-1252", antes + "c\xF3pia.bw3\r\n\xEF\xBB\xBF" "ERASE\r\ntudo\r\nsave\r\n",
         4},
        {"UTF-16 com marca", Utf16(antes + "novo.bw3" + depois, true), 1},
        {"UTF-16 sem marca", Utf16(antes + "novo.bw3" + depois, false), 1},
        // Lines end at LF or CR LF: a lone CR would name the file "novo\r.bw3", and a file of
        // CRs alone is one line. Nor does a name hold any other control character.
        {"CR sozinho no nome", antes + "novo\r.bw3" + depois, 3},
        {"CR sozinho antes do fim da linha", antes + "novo.bw3\r\r\n" + "ERASE\r\ntudo\r\n\r\nsave\r\n", 3},
        {"só CR como fim de linha", "PAGINA Geometria\rsaveas\rnovo.bw3\rERASE\rtudo\r\rsave\r", 1},
        {"caractere de controle no nome", antes + "novo\x01.bw3" + depois, 3},
        {"tabulação no nome", antes + "novo\t.bw3" + depois, 3},
        {"DEL no nome", antes + "novo\x7F.bw3" + depois, 3},
        {"ESC num comando", "PAGINA Geometria\r\nsaveas\r\nnovo.bw3\r\nER\x1B" "ASE\r\ntudo\r\n\r\nsave\r\n", 4},
    };
    const std::string original = Ler(projeto);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        const std::string macro = Macro("recusado.mcr", c.Macro);
        const std::string mensagem = "A linha " + std::to_string(c.Linha) + " " + caracteres;
        const auto arquivos = Arquivos(raiz);

        Resultado r = Rodar({"--lote", projeto, "--macro", macro});
        EXPECT_EQ(r.Codigo, 1) << r.Erros;
        EXPECT_TRUE(Contem(r.Erros, mensagem)) << r.Erros;
        // Nothing ran: not even the page line, nor the Save As dialog.
        EXPECT_FALSE(Contem(r.Erros, "Salvar")) << r.Erros;
        EXPECT_TRUE(Contem(r.Saida, "Nós: 5, barras: 4, apoios: 5")) << r.Saida;
        EXPECT_EQ(Arquivos(raiz), arquivos);

        r = Rodar({"--lote", projeto, "--macro", Macro("abre.mcr", "open\r\n" + macro + "\r\n")});
        EXPECT_EQ(r.Codigo, 1) << r.Erros;
        EXPECT_TRUE(Contem(r.Erros, mensagem)) << r.Erros;
        EXPECT_EQ(Ler(projeto), original);
        EXPECT_EQ(Ler(macro), c.Macro);
        EXPECT_FALSE(fs::exists(raiz + "/portico.bak"));
    }

    // A command is at most 255 characters: a longer line runs nothing, and in the window's
    // route, where every line is a command, it runs no line at all.
    const std::string longa = "PAGINA Geometria\r\nERASE\r\n" + std::string(300, 'A') + "\r\ntudo\r\n\r\nsave\r\n";
    const std::string macro = Macro("longa.mcr", longa);
    Resultado r = Rodar({"--lote", projeto, "--macro", Macro("abre.mcr", "open\r\n" + macro + "\r\n")});
    EXPECT_EQ(r.Codigo, 1) << r.Erros;
    EXPECT_TRUE(Contem(r.Erros, "A linha 3 do macro tem mais de 255 caracteres: nenhuma linha do macro foi "
                                "executada."))
        << r.Erros;
    r = Rodar({"--lote", projeto, "--macro", macro});
    EXPECT_EQ(r.Codigo, 1) << r.Erros;
    EXPECT_TRUE(Contem(r.Erros, "A linha 3 do macro tem mais de 255 caracteres: nem ela nem as seguintes foram "
                                "executadas."))
        << r.Erros;
    EXPECT_EQ(Ler(projeto), original);
    EXPECT_FALSE(fs::exists(raiz + "/portico.bak"));
}

// A save, a Save As or an export whose file is not written stops the macro as an open that
// fails does: `PAGINA Geometria` / `saveas` / a name that cannot be written / `ERASE` / `tudo` /
// (empty) / `save` once said so, then erased the project and saved the empty model over it.
// Every route a macro writes a file by, every kind of name that cannot be written; and after
// an erase, the end of the run does not save the emptied model over the project either.
TEST_F(ProgramaTeste, GravacaoQueFalhaParaOMacro) {
    const std::string original = Ler(projeto);
    const std::string nota = raiz + "/nota.txt";
    ASSERT_TRUE(plat::GravarArquivoInteiro(nota, "nota"));
    for (const char* extensao : {".bw3", ".dxf", ".cmb"})
        fs::create_directory(raiz + "/pasta" + extensao);
    // Names without their extension: a folder that does not exist, a folder, a path through a
    // file, a name of 300 bytes.
    const std::vector<std::pair<const char*, std::string>> nomes = {
        {"pasta inexistente", raiz + "/naoexiste/novo"},
        {"nome de uma pasta", raiz + "/pasta"},
        {"caminho por um arquivo", nota + "/novo"},
        {"nome de 300 bytes", raiz + "/" + std::string(296, 'n')},
    };
    const std::vector<std::pair<const char*, const char*>> rotas = {
        {"saveas", ".bw3"}, {"saveas", ".dxf"}, {"dxfout", ".dxf"}, {"SALVAR_CMB", ".cmb"}};
    const auto pastas = [&] {
        std::vector<std::string> r;
        for (const char* extensao : {".bw3", ".dxf", ".cmb"})
            for (const auto& e : fs::directory_iterator(raiz + "/pasta" + extensao))
                r.push_back(e.path().string());
        return r;
    };
    // The run fails, says where the macro stopped, and neither erased the model nor touched the file.
    const auto parou = [&](const Resultado& r, int linha, const std::string& arquivo, const std::string& antes) {
        EXPECT_EQ(r.Codigo, 1) << r.Erros;
        EXPECT_TRUE(Contem(r.Erros, "O arquivo da linha " + std::to_string(linha) + " do macro não foi gravado: as "
                                    "linhas seguintes do macro não foram executadas."))
            << r.Erros;
        EXPECT_TRUE(Contem(r.Saida, "Nós: 5, barras: 4, apoios: 5")) << r.Saida;
        EXPECT_EQ(Ler(arquivo), antes);
    };
    const auto arquivos = Arquivos(raiz);
    for (const auto& [rota, extensao] : rotas)
        for (const auto& [caso, nome] : nomes) {
            SCOPED_TRACE(std::string(rota) + " " + extensao + ": " + caso);
            const std::string alvo = nome + extensao;
            const std::string macro =
                Macro("falha.mcr", "PAGINA Geometria\r\n" + std::string(rota) + "\r\n" + alvo +
                                       "\r\nERASE\r\ntudo\r\n\r\nsave\r\n");
            parou(Rodar({"--lote", projeto, "--macro", macro}), 3, projeto, original);
            auto depois = Arquivos(raiz);
            depois.erase("falha.mcr");
            auto antes = arquivos;
            antes.erase("falha.mcr");
            EXPECT_EQ(depois, antes);
            EXPECT_TRUE(pastas().empty());
            EXPECT_FALSE(fs::exists(raiz + "/naoexiste"));
        }

    // An erase before the Save As: the macro stops there, and the end of the run leaves the
    // emptied model unsaved, saying so.
    Resultado r = Rodar({"--lote", projeto, "--macro",
                         Macro("apagar.mcr", "PAGINA Geometria\r\nERASE\r\ntudo\r\n\r\nsaveas\r\n" + raiz +
                                                 "/naoexiste/novo.bw3\r\n")});
    EXPECT_EQ(r.Codigo, 1) << r.Erros;
    EXPECT_TRUE(Contem(r.Erros, "o projeto alterado não foi salvo")) << r.Erros;
    EXPECT_TRUE(Contem(r.Saida, "Nós: 0, barras: 0")) << r.Saida;
    EXPECT_EQ(Ler(projeto), original);

    // Saves that ask for no name: the project's own "save", and the one after an analysis, in
    // a folder the run cannot write to; the viewer's file in the work folder, where a folder
    // stands in its place. Each stops the macro at its line.
    const std::string obra = raiz + "/somente-leitura";
    fs::create_directory(obra);
    ASSERT_TRUE(plat::CopiarArquivo(projeto, obra + "/obra.bw3"));
    fs::permissions(obra, fs::perms::owner_read | fs::perms::owner_exec);
    struct Devolver {
        std::string pasta;
        ~Devolver() {
            std::error_code ec;
            fs::permissions(pasta, fs::perms::owner_all, ec);
        }
    } devolver{obra};
    const std::string trabalho = execucao + "/quelmar3d";
    fs::create_directories(trabalho + "/prismel.dat");
    fs::permissions(trabalho, fs::perms::owner_all, fs::perm_options::replace);
    const std::string depois = "PAGINA Geometria\r\nERASE\r\ntudo\r\n\r\nsave\r\n";
    // Where this machine cannot keep a process from writing there, those rows are not made here.
    const bool recusa = PastaRecusaEscrita(obra);
    const struct {
        const char* Nome;
        const char* Linha;
        bool Permissoes;
    } casos[] = {{"save", "save", true}, {"ANAL", "ANAL", true}, {"V3D", "V3D", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        if (c.Permissoes && !recusa) {
            std::printf("[ note ] %s: this machine cannot keep a process from writing there\n", c.Nome);
            continue;
        }
        permissoesValem = c.Permissoes;
        const std::string alvo = c.Permissoes ? obra + "/obra.bw3" : projeto;
        const std::string antes = Ler(alvo);
        r = Rodar({"--lote", alvo, "--macro", Macro("sem-nome.mcr", std::string(c.Linha) + "\r\n" + depois)});
        permissoesValem = false;
        parou(r, 1, alvo, antes);
    }

    // The window's own route, a macro opened as a file: its lines stop there too, and the macro
    // that opened it stops at the file it opened, which was not read whole.
    r = Rodar({"--lote", projeto, "--macro",
               Macro("abre.mcr", "open\r\n" + Macro("dentro.mcr", "V3D\r\nLC\r\n") + "\r\n")});
    EXPECT_EQ(r.Codigo, 1) << r.Erros;
    EXPECT_TRUE(Contem(r.Erros, "O arquivo da linha 1 do macro não foi gravado: as linhas seguintes do macro "
                                "não foram executadas."))
        << r.Erros;
    EXPECT_TRUE(Contem(r.Erros, "Falha: O arquivo aberto na linha 2 do macro não foi lido")) << r.Erros;
    EXPECT_FALSE(Contem(r.Erros, "Último comando usado")) << r.Erros;
    EXPECT_EQ(Ler(projeto), original);
}

// A drawing, an exchange file, a file of an import module or a project that is refused is an
// open that failed, by every route that opens one: the run fails, the message names the line
// where the file is damaged, and the macro's next lines (here a Save As) do not run.
TEST_F(ProgramaTeste, ArquivoRecusadoEhAberturaQueFalha) {
    const std::string original = Ler(projeto);
    const std::size_t real = original.find("\r\n3\r\n6.5\r\n");
    ASSERT_NE(real, std::string::npos);
    const int linhaReal = LinhaEm(original, real + 5);
    struct Caso {
        const char* Nome;
        const char* Arquivo;
        std::string Conteudo;
        std::vector<const char*> Rotas; // the commands that open it
        std::string Mensagem;
    };
    const std::string s2kDanificado = "O arquivo S2K está danificado (";
    const std::vector<Caso> casos = {
        {"DXF em UTF-16", "planta.dxf", Utf16(Desenho, true), {"open", "dxfin"}, "O arquivo DXF está danificado (linha "},
        {"DXF com NUL num código", "planta.dxf", Trocar(Desenho, "\r\n10\r\n", std::string("\r\n1\0" "0\r\n", 6)),
         {"open", "dxfin"}, "O arquivo DXF está danificado (linha 9: caractere de controle): nada foi importado."},
        // A coordinate past single precision would be a node at infinity.
        {"DXF com coordenada além da precisão simples", "planta.dxf", Trocar(Desenho, "11\r\n100\r\n", "11\r\n1e39\r\n"),
         {"open", "dxfin"},
         "O arquivo DXF está danificado (linha 16: coordenada fora dos limites do modelo): nada foi importado."},
        {"DXF com coordenada negativa além da precisão simples", "planta.dxf",
         Trocar(Desenho, "20\r\n0\r\n", "20\r\n-3.5e38\r\n"), {"open"},
         "O arquivo DXF está danificado (linha 12: coordenada fora dos limites do modelo): nada foi importado."},
        // A control character anywhere in a record: a name, a value, an entity's type.
        {"DXF com NUL no nome do layer", "planta.dxf", Trocar(Desenho, "Pilares", std::string("Pila\0res", 8)), {"open"},
         "O arquivo DXF está danificado (linha 8: caractere de controle): nada foi importado."},
        {"DXF com CR sozinho num número", "planta.dxf", Trocar(Desenho, "11\r\n100\r\n", "11\r\n10\r0\r\n"),
         {"open"}, "O arquivo DXF está danificado (linha 16: caractere de controle): nada foi importado."},
        {"DXF com caractere de controle no tipo da entidade", "planta.dxf", Trocar(Desenho, "LINE", "LI\x01NE"),
         {"dxfin"}, "O arquivo DXF está danificado (linha 6: caractere de controle): nada foi importado."},
        // A group code garbled before an entity: the line would be passed over without a word.
        {"DXF com código de grupo ilegível", "planta.dxf", Trocar(Desenho, "\r\n0\r\nLINE", "\r\nO\r\nLINE"),
         {"open"}, "O arquivo DXF está danificado (linha 5): nada foi importado."},
        {"DXF com vírgula decimal", "planta.dxf", Trocar(Desenho, "11\r\n100\r\n", "11\r\n100,5\r\n"),
         {"open", "dxfin"}, "O arquivo DXF está danificado (linha 16): nada foi importado."},
        {"S2K em UTF-16", "porto.s2k", Utf16(Estrutura, false), {"open", "s2kin"},
         s2kDanificado + "caractere de controle na linha 1): nada foi importado."},
        {"S2K com vírgula decimal", "porto.s2k", Trocar(Estrutura, "X=4", "X=2,5"), {"open", "s2kin"},
         s2kDanificado + "junta ilegível na linha 7): nada foi importado."},
        {"S2K com NUL num número", "porto.s2k", Trocar(Estrutura, "X=4", std::string("X=2\0.5", 6)),
         {"open", "s2kin"}, s2kDanificado + "caractere de controle na linha 7): nada foi importado."},
        {"S2K com a junta de uma barra cortada", "porto.s2k", Trocar(Estrutura, "J=2,3", "J=2;3"), {"open"},
         s2kDanificado + "barra ilegível na linha 14): nada foi importado."},
        {"restrição com vírgula decimal", "porto.s2k", Trocar(Estrutura, "ADD=1 ", "ADD=1,5 "), {"open"},
         s2kDanificado + "restrição ilegível na linha 10): nada foi importado."},
        // "U<NUL>3" read as U and 3 left the node free in z.
        {"restrição com NUL", "porto.s2k", Trocar(Estrutura, "DOF=U1,U2,U3", std::string("DOF=U1,U2,U\0" "3", 13)),
         {"open", "s2kin"}, s2kDanificado + "caractere de controle na linha 10): nada foi importado."},
        {"restrição com grau de liberdade desconhecido", "porto.s2k", Trocar(Estrutura, "DOF=U1,U2,U3", "DOF=U1,U2,UZ"),
         {"open"}, s2kDanificado + "restrição ilegível na linha 10): nada foi importado."},
        {"restrição com nome emendado", "porto.s2k", Trocar(Estrutura, "DOF=U1,U2,U3", "DOF=U1,U2,U3x"), {"s2kin"},
         s2kDanificado + "restrição ilegível na linha 10): nada foi importado."},
        {"restrição com vírgula sobrando", "porto.s2k", Trocar(Estrutura, "DOF=U1,U2,U3", "DOF=U1,,U3"), {"open"},
         s2kDanificado + "restrição ilegível na linha 10): nada foi importado."},
        {"S2K com caractere de controle num bloco", "porto.s2k", Trocar(Estrutura, "FORCE=KN", "FORCE=K\x1bN"),
         {"open"}, s2kDanificado + "caractere de controle na linha 2): nada foi importado."},
        {"S2K com unidade de comprimento desconhecida", "porto.s2k", Trocar(Estrutura, "LENGTH=m", "LENGTH=yd"),
         {"open"}, s2kDanificado + "unidade de comprimento desconhecida na linha 2): nada foi importado."},
        {"S2K com junta fracionária numa barra", "porto.s2k", Trocar(Estrutura, "J=2,3", "J=2.5,3"), {"open"},
         s2kDanificado + "barra ilegível na linha 14): nada foi importado."},
        {"S2K com coordenada além da precisão simples", "porto.s2k", Trocar(Estrutura, "X=4", "X=4e39"), {"open", "s2kin"},
         s2kDanificado + "coordenada fora dos limites do modelo na linha 7, junta 3): nada foi importado."},
        // The sample import module beside the program reads ".txt".
        {"módulo de importação", "barras.txt", "0 0 0 100 0 0\r\n100 0 0 100 1,5 0\r\n", {"open"},
         "O módulo de importação imp_txt.so não importou o arquivo"},
        {"projeto com vírgula decimal", "obra.bw3", Trocar(original, "\r\n3\r\n6.5\r\n", "\r\n3\r\n6,5\r\n"),
         {"open", "bw3in"}, "Dado inválido na linha " + std::to_string(linhaReal) + ": Número real inválido: 6,5."},
        {"projeto com NUL num número", "obra.bw3",
         Trocar(original, "\r\n3\r\n6.5\r\n", std::string("\r\n3\r\n6\0.5\r\n", 11)), {"open"},
         "Dado inválido na linha " + std::to_string(linhaReal) + ": Número real inválido: 6?.5."},
    };
    for (const Caso& c : casos) {
        const std::string arquivo = raiz + "/" + c.Arquivo;
        ASSERT_TRUE(plat::GravarArquivoInteiro(arquivo, c.Conteudo));
        for (const char* rota : c.Rotas) {
            SCOPED_TRACE(std::string(c.Nome) + " por " + rota);
            const std::string copia = raiz + "/copia.bw3";
            const std::string macro =
                Macro("abrir.mcr", std::string(rota) + "\r\n" + arquivo + "\r\nsaveas\r\n" + copia + "\r\nsave\r\n");
            // Every file as it was (the stream's log of a damaged project aside).
            const auto semLog = [&](std::map<std::string, std::string> a) {
                a.erase(std::string(c.Arquivo) + "_elog");
                return a;
            };
            const auto arquivos = semLog(Arquivos(raiz));
            const Resultado r = Rodar({"--lote", projeto, "--macro", macro});
            EXPECT_EQ(r.Codigo, 1) << r.Erros;
            EXPECT_TRUE(Contem(r.Erros, c.Mensagem)) << r.Erros;
            EXPECT_TRUE(Contem(r.Erros, "não foi lido: as linhas seguintes do macro não foram executadas."))
                << r.Erros;
            EXPECT_FALSE(Contem(r.Saida, "Projeto: " + copia)) << r.Saida;
            // Nothing of the file came in: the model the open started is empty.
            EXPECT_TRUE(Contem(r.Saida, "Nós: 0, barras: 0, apoios: 0")) << r.Saida;
            EXPECT_EQ(semLog(Arquivos(raiz)), arquivos);
        }
    }

    // On the command line: the macro written for the project does not run without it.
    const std::string danificado = raiz + "/obra.bw3";
    ASSERT_TRUE(plat::GravarArquivoInteiro(danificado, Trocar(original, "\r\n3\r\n6.5\r\n", "\r\n3\r\n6,5\r\n")));
    const std::string salvar = Macro("salvar.mcr", "saveas\r\n" + raiz + "/copia.bw3\r\n");
    for (const std::string& nome : {danificado, raiz + "/nada.bw3", raiz + "/planta.dxf"}) {
        SCOPED_TRACE(nome);
        const Resultado r = Rodar({"--lote", nome, "--macro", salvar});
        EXPECT_EQ(r.Codigo, 1) << r.Erros;
        EXPECT_TRUE(Contem(r.Erros, "O projeto indicado não foi aberto: o macro " + salvar + " não foi executado."))
            << r.Erros;
        EXPECT_FALSE(fs::exists(raiz + "/copia.bw3"));
    }
}

// The settings file as the program reads it at its start and writes it at its end: a value
// its reader does not take (not a number, or outside what its key's field can use) is said,
// naming the key and the text, the default stands in for it, and the file is not written while
// it holds it, as with a line the reader cannot take (lines end at LF or CR LF; a UTF-8 mark
// followed by UTF-16's, written back without the first, would read as UTF-16). Without either
// the file is written back holding the values it held.
TEST_F(ProgramaTeste, ConfiguracaoComValorRecusadoNaoEhReescrita) {
    const std::string usuario = raiz + "/config/quelmar3d", cfg = usuario + "/quelmar3d.cfg";
    const auto preparar = [&](const std::string& conteudo) {
        std::error_code ec;
        fs::remove_all(raiz + "/config", ec);
        fs::create_directories(usuario);
        ASSERT_TRUE(plat::GravarArquivoInteiro(cfg, conteudo));
    };
    const struct {
        const char* Secao;
        const char* Linha;
    } valores[] = {
        {"Dim", "FlechaMaxima=300,5"}, {"Dim", "FlechaMaxima=trezentos"}, {"Dim", "FlechaMaxima=nan"},
        {"Dim", "FlechaMaxima=0"}, {"Dim", "FlechaMaxima=-300"}, {"Dim", "FlechaMaxima=inf"},
        {"Dim", "FlechaMaxima=1e39"}, {"Dim", "ADimMax=0"}, {"Dim", "EstiloDiagrama=3"},
        {"Dim", "DistanciaEntreLinhasDiagrama=0"}, {"Dim", "FatorDeform=2,5"}, {"Exibir", "TamanhoDiagrama=-80"},
        {"Exibir", "FatorDiagrama=0"}, {"Exibir", "Eixos=sim"}, {"Cursor", "CurSize=dez"},
        {"Cores", "clFundo=branco"}, {"Font", "Size=0"}, {"Config", "DistanciaMinimaEntre2Nos=600"},
        {"Config", "DistanciaMinimaEntreNos=-1"}, {"Temperatura", "deltat=1e39"},
        {"Temperatura", "beta=-1.2E-5"}, {"Relatorio", "CasasDecimais=9"}, {"RelatorioDim", "Item_3=um"},
        {"Modelo", "AutoSaveTempo=0"}, {"Modelo", "AutoSaveTempo=31"},
        {"Modelo", "Angulo_Folga_Travamento=120"}, {"Modelo", "AutoSave=sim"},
    };
    for (const auto& c : valores) {
        SCOPED_TRACE(c.Linha);
        const std::string valor = "[" + std::string(c.Secao) + "] " + c.Linha;
        const std::string conteudo = "[" + std::string(c.Secao) + "]\r\n" + c.Linha + "\r\n";
        preparar(conteudo);
        const Resultado r = Rodar({"--lote", projeto});
        EXPECT_TRUE(Contem(r.Erros, "Valor inválido no arquivo de configuração " + cfg + ": " + valor +
                                        " (foi usado o valor padrão"))
            << r.Erros;
        EXPECT_TRUE(Contem(r.Erros, "O arquivo de configuração " + cfg + " tem um valor inválido (" + valor +
                                        ") e não foi alterado"))
            << r.Erros;
        EXPECT_EQ(Ler(cfg), conteudo);
    }

    const struct {
        const char* Nome;
        std::string Conteudo;
        int Linha;
    } danificados[] = {
        {"só CR como fim de linha", "[Dim]\rFlechaMaxima=300\r[Modelo]\rAutoSaveTempo=17\r", 1},
        {"CR sozinho num valor", "[Dim]\r\nFlechaMaxima=300\r5\r\n", 2},
        {"marca UTF-8 e marca UTF-16 LE", "\xEF\xBB\xBF\xFF\xFE[Dim]\r\nFlechaMaxima=300\r\n", 1},
        {"marca UTF-8 e marca UTF-16 BE", "\xEF\xBB\xBF\xFE\xFF[Dim]\r\nFlechaMaxima=300\r\n", 1},
    };
    for (const auto& c : danificados) {
        SCOPED_TRACE(c.Nome);
        preparar(c.Conteudo);
        const Resultado r = Rodar({"--lote", projeto});
        EXPECT_TRUE(Contem(r.Erros, "O arquivo de configuração " + cfg + " está danificado (linha " +
                                        std::to_string(c.Linha) + ")"))
            << r.Erros;
        EXPECT_EQ(Ler(cfg), c.Conteudo);
    }

    // Values it takes, at the ends of their ranges: written back as they were, once, with the
    // keys the file lacked.
    const std::string bom = "[Dim]\r\nFlechaMaxima=0.5\r\n[Modelo]\r\nAutoSaveTempo=30\r\n"
                            "Angulo_Folga_Travamento=90\r\n[Relatorio]\r\nCasasDecimais=0\r\n";
    preparar(bom);
    const Resultado r = Rodar({"--lote", projeto});
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    EXPECT_FALSE(Contem(r.Erros, "Valor inválido")) << r.Erros;
    const std::string escrito = Ler(cfg);
    for (const char* linha :
         {"\r\nFlechaMaxima=0.5\r\n", "\r\nAutoSaveTempo=30\r\n", "\r\nAngulo_Folga_Travamento=90\r\n",
          "\r\nCasasDecimais=0\r\n", "[Cores]\r\n"})
        EXPECT_EQ(Vezes(escrito, linha), 1) << linha << "\n" << escrito;
}

// What the programs that write these files put in them is read: exponents, a leading '+',
// blanks after a number, LF or CR LF; the values read are those written.
TEST_F(ProgramaTeste, NumerosValidosDeOutrosEditoresSaoLidos) {
    struct Caso {
        const char* Nome;
        const char* Arquivo;
        std::string Conteudo;
        const char* Resumo;
    };
    const std::string original = Ler(projeto);
    const std::vector<Caso> casos = {
        {"S2K", "porto.s2k",
         Trocar(Trocar(Trocar(Estrutura, "X=4", "X=+4.0E+00"), "Y=0   Z=3\r\n  3", "Y=0   Z=.3e1\t\r\n  3"),
                "J=2,3", "J=2 , 3 "),
         "Nós: 3, barras: 2, apoios: 1"},
        {"S2K com LF", "porto.s2k", Trocar(Estrutura, "\r\n", "\n"), "Nós: 3, barras: 2, apoios: 1"},
        {"DXF", "planta.dxf", Trocar(Desenho, "11\r\n100\r\n", "11\r\n+1.0E+02  \r\n"), "Nós: 2, barras: 1"},
        {"projeto", "obra.bw3", Trocar(original, "\r\n3\r\n6.5\r\n", "\r\n3\r\n+65e-1 \t\r\n"),
         "Nós: 5, barras: 4, apoios: 5"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        const std::string arquivo = raiz + "/" + c.Arquivo;
        ASSERT_TRUE(plat::GravarArquivoInteiro(arquivo, c.Conteudo));
        const Resultado r = Rodar({"--lote", projeto, "--macro", Macro("abrir.mcr", "open\r\n" + arquivo + "\r\n")});
        EXPECT_EQ(r.Codigo, 0) << r.Erros;
        EXPECT_TRUE(Contem(r.Saida, c.Resumo)) << r.Saida;
    }
    // Written again, the node read from "+65e-1" holds 6.5 as the file it came from does: (5, 0, 6.5).
    const std::string copia = raiz + "/copia.bw3";
    ASSERT_EQ(Rodar({"--lote", raiz + "/obra.bw3", "--macro", Macro("copia.mcr", "saveas\r\n" + copia + "\r\n")})
                  .Codigo,
              0);
    const std::string no = "\r\nPonto\r\n2\r\n4\r\n3\r\n5\r\n3\r\n0\r\n3\r\n6.5\r\n";
    ASSERT_NE(original.find(no), std::string::npos);
    EXPECT_NE(Ler(copia).find(no), std::string::npos);
}

// The combinations file: a factor cut short, or one that is no finite number, leaves the model's
// combinations as they were and names the line; the forms its writer and other editors give a
// number are read.
TEST_F(ProgramaTeste, CombinacoesComNumeroCortadoNaoSaoLidas) {
    const std::string cmb = raiz + "/combinacoes.cmb", lidas = raiz + "/lidas.cmb";
    ASSERT_EQ(Rodar({"--lote", projeto, "--macro", Macro("cmb.mcr", "SALVAR_CMB\r\n" + cmb + "\r\n")}).Codigo, 0);
    const std::string escrito = Ler(cmb);
    // The first factor that is not 0: "3", then its value, on lines of their own.
    std::size_t p = 0;
    std::string valor;
    for (p = escrito.find("\r\n3\r\n"); p != std::string::npos; p = escrito.find("\r\n3\r\n", p + 1)) {
        valor = escrito.substr(p + 5, escrito.find("\r\n", p + 5) - (p + 5));
        if (valor.find('.') != std::string::npos) break;
    }
    ASSERT_NE(p, std::string::npos);
    const int linha = LinhaEm(escrito, p + 5);
    const std::string inteiro = valor.substr(0, valor.find('.'));
    const std::string fracao = valor.substr(valor.find('.') + 1);
    struct Caso {
        std::string Valor;
        int Codigo;
        // The refusal after "Dado inválido na linha L: " when it is not a number cut short.
        std::string Porque = "Número real inválido: ";
    };
    const std::vector<Caso> casos = {
        {inteiro + "," + fracao, 1},
        {inteiro + std::string(1, '\0') + "." + fracao, 1},
        {valor + "x", 1},
        {"+" + valor + " \t", 0},
        {valor + "e0", 0},
        // Numbers the C library reads that no factor is: refused, never handed to the analysis.
        {"nan", 1, "Fator que não é um número finito: nan"},
        {"-inf", 1, "Fator que não é um número finito: -inf"},
        {"1e400", 1, "Fator que não é um número finito: inf"},
        {"1e39", 1, "Fator que não é um número finito: 9.9999999999999994e+38"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Valor);
        const std::string conteudo =
            escrito.substr(0, p + 5) + c.Valor + escrito.substr(p + 5 + valor.size());
        ASSERT_TRUE(plat::GravarArquivoInteiro(cmb, conteudo));
        std::error_code ec;
        fs::remove(lidas, ec);
        // Read, then written again: a factor read as its first digits would be written so. A
        // file refused is an open that failed: the macro stops there, the model's combinations
        // as they were.
        const Resultado r =
            Rodar({"--lote", projeto, "--macro",
                   Macro("abrir_cmb.mcr", "ABRIR_CMB\r\n" + cmb + "\r\nSALVAR_CMB\r\n" + lidas + "\r\n")});
        EXPECT_EQ(r.Codigo, c.Codigo) << r.Erros;
        EXPECT_EQ(Ler(cmb), conteudo);
        if (c.Codigo) {
            EXPECT_TRUE(Contem(r.Erros, "O arquivo de combinações está danificado:\n" + cmb +
                                            "\nDado inválido na linha " + std::to_string(linha) + ": " +
                                            c.Porque))
                << r.Erros;
            EXPECT_TRUE(Contem(r.Erros, "O arquivo aberto na linha 2 do macro não foi lido: as linhas seguintes do "
                                        "macro não foram executadas."))
                << r.Erros;
            EXPECT_TRUE(Contem(r.Saida, "combinações: 2")) << r.Saida;
            EXPECT_FALSE(fs::exists(lidas));
        } else {
            EXPECT_EQ(Ler(lidas), escrito);
        }
    }
}

// A combination's name longer than its record keeps (19 characters), in a combinations file or
// in a project: refused naming its line, nothing of the file taken, and the macro stops there,
// as at any file not read. A name of 19 characters is read and written back whole.
TEST_F(ProgramaTeste, NomeDeCombinacaoMaiorQueORegistroNaoEhCortado) {
    const std::string cmb = raiz + "/combinacoes.cmb", lidas = raiz + "/lidas.cmb", obra = raiz + "/obra.bw3";
    ASSERT_EQ(Rodar({"--lote", projeto, "--macro", Macro("cmb.mcr", "SALVAR_CMB\r\n" + cmb + "\r\n")}).Codigo, 0);
    const std::string original = Ler(projeto);
    const struct {
        std::string Arquivo, Texto, Abrir;
    } arquivos[] = {{cmb, Ler(cmb), "ABRIR_CMB"}, {obra, original, "open"}};
    const std::string longo = "ELU 1 vento a 90 gra", justo = "ELU 1 vento a 90 gr";
    ASSERT_EQ(longo.size(), 20u);
    for (const auto& a : arquivos)
        for (const std::string& nome : {longo, justo}) {
            SCOPED_TRACE(a.Arquivo + " " + nome);
            const std::string conteudo = Trocar(a.Texto, "\r\n4\r\nELU 1\r\n", "\r\n4\r\n" + nome + "\r\n");
            const int linha = LinhaEm(conteudo, conteudo.find(nome));
            ASSERT_TRUE(plat::GravarArquivoInteiro(a.Arquivo, conteudo));
            std::error_code ec;
            fs::remove(lidas, ec);
            const Resultado r = Rodar({"--lote", projeto, "--macro",
                                       Macro("ler.mcr", a.Abrir + "\r\n" + a.Arquivo + "\r\nSALVAR_CMB\r\n" + lidas + "\r\n")});
            EXPECT_EQ(Ler(a.Arquivo), conteudo);
            EXPECT_EQ(Ler(projeto), original);
            if (nome == justo) {
                EXPECT_EQ(r.Codigo, 0) << r.Erros;
                EXPECT_TRUE(Contem(Ler(lidas), "\r\n4\r\n" + justo + "\r\n")) << Ler(lidas);
                continue;
            }
            EXPECT_EQ(r.Codigo, 1);
            EXPECT_TRUE(Contem(r.Erros, "Dado inválido na linha " + std::to_string(linha) + ": o nome de combinação \"" +
                                            longo + "\" tem mais de 19 caracteres"))
                << r.Erros;
            EXPECT_FALSE(fs::exists(lidas));
        }
}

// Thawing the layers changes what the project file keeps (their visibility): the model is
// marked modified, and the end of the batch run saves it as it saves any change.
TEST_F(ProgramaTeste, LayerDescongeladoEhUmaMudancaDoProjeto) {
    // Layer "0": enabled, not selected, then its visibility and identity.
    const std::string visivel = "Entidade\r\n2\r\n2\r\n2\r\n0\r\n2\r\n0\r\n1\r\n1\r\n1\r\n0\r\n1\r\n1\r\n2\r\n";
    const std::string congelado = "Entidade\r\n2\r\n2\r\n2\r\n0\r\n2\r\n0\r\n1\r\n1\r\n1\r\n0\r\n1\r\n0\r\n2\r\n";
    const std::string original = Ler(projeto);
    const std::size_t layer = original.find("Layers\r\n") + 23;
    ASSERT_EQ(original.find(visivel), layer);
    ASSERT_TRUE(plat::GravarArquivoInteiro(projeto, Trocar(original, visivel, congelado)));
    const Resultado r = Rodar({"--lote", projeto, "--macro", Macro("descongelar.mcr", "DescongelarTodosLayer\r\n")});
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    EXPECT_EQ(Ler(projeto).find(visivel), layer);
}

// A file made read-only is not written over by a save, Save As or export of a macro: the file
// stays, the run fails, and the macro stops at that line, so the erase and the save after it
// never run.
TEST_F(ProgramaTeste, ArquivoSomenteLeituraParaOMacro) {
    const std::string pasta = raiz + "/teste-permissao";
    fs::create_directory(pasta);
    fs::permissions(pasta, fs::perms::owner_read | fs::perms::owner_exec);
    const bool recusa = PastaRecusaEscrita(pasta);
    fs::permissions(pasta, fs::perms::owner_all);
    if (!recusa) GTEST_SKIP() << "this machine cannot keep a process from writing a read-only file";
    const std::string original = Ler(projeto), depois = "ERASE\r\ntudo\r\n\r\nsave\r\n";
    const struct {
        const char* Nome;
        const char* Extensao;
        std::string Linhas; // before the name of the read-only file
        bool ProjetoEhOArquivo;
    } casos[] = {
        {"save", ".bw3", "", true},
        {"saveas", ".bw3", "PAGINA Geometria\r\nsaveas\r\n", false},
        {"dxfout", ".dxf", "PAGINA Geometria\r\ndxfout\r\n", false},
        {"SALVAR_CMB", ".cmb", "PAGINA Geometria\r\nSALVAR_CMB\r\n", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        const std::string alvo = raiz + "/protegido" + c.Extensao;
        std::error_code ec;
        fs::permissions(alvo, fs::perms::owner_all, ec); // a file of the row before
        ASSERT_TRUE(plat::GravarArquivoInteiro(alvo, c.ProjetoEhOArquivo ? original : std::string("antes")));
        fs::permissions(alvo, fs::perms::owner_read | fs::perms::group_read);
        const std::string linhas =
            c.ProjetoEhOArquivo ? "save\r\n" + depois : c.Linhas + alvo + "\r\n" + depois;
        const int linha = c.ProjetoEhOArquivo ? 1 : 3; // the line of the file's name
        const std::string macro = Macro("lote.mcr", linhas);
        const std::string antes = Ler(alvo);
        permissoesValem = true;
        const Resultado r = Rodar({"--lote", c.ProjetoEhOArquivo ? alvo : projeto, "--macro", macro});
        permissoesValem = false;
        EXPECT_EQ(r.Codigo, 1) << r.Erros;
        EXPECT_TRUE(Contem(r.Erros, "O arquivo da linha " + std::to_string(linha) +
                                        " do macro não foi gravado: as linhas seguintes do macro não foram "
                                        "executadas."))
            << r.Erros;
        EXPECT_TRUE(Contem(r.Saida, "Nós: 5, barras: 4, apoios: 5")) << r.Saida;
        EXPECT_EQ(Ler(alvo), antes);
        EXPECT_EQ(Ler(projeto), original);
        fs::permissions(alvo, fs::perms::owner_all);
    }
}
