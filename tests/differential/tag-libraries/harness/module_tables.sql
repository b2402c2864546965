-- Stand-in tables for optional modules (ask, groups, book) with just the
-- columns their tag libraries select, so those libraries can be reached.
SET NAMES utf8;
DROP TABLE IF EXISTS dede_ask; CREATE TABLE dede_ask (id int PRIMARY KEY, tid int, tidname varchar(50), tid2 int, tid2name varchar(50), title varchar(80), dateline int, digest tinyint, status tinyint, solvetime int, reward int, disorder int) DEFAULT CHARSET=utf8;
INSERT INTO dede_ask VALUES (1,1,'T1',0,'','How?',1600000000,1,0,0,5,0);
DROP TABLE IF EXISTS dede_asktype; CREATE TABLE dede_asktype (id int PRIMARY KEY, name varchar(50), reid int) DEFAULT CHARSET=utf8;
INSERT INTO dede_asktype VALUES (1,'T1',0),(2,'T2',1);
DROP TABLE IF EXISTS dede_groups; CREATE TABLE dede_groups (groupid int PRIMARY KEY, groupname varchar(50), groupimg varchar(80), ishidden tinyint, threads int) DEFAULT CHARSET=utf8;
INSERT INTO dede_groups VALUES (1,'G1','/g.png',0,3);
DROP TABLE IF EXISTS dede_group_threads; CREATE TABLE dede_group_threads (tid int PRIMARY KEY, gid int, subject varchar(80), lastpost int, dateline int, closed tinyint) DEFAULT CHARSET=utf8;
INSERT INTO dede_group_threads VALUES (1,1,'Thread one',1600000000,1600000000,0);
DROP TABLE IF EXISTS dede_story_books; CREATE TABLE dede_story_books (id int PRIMARY KEY, catid int, ischeck tinyint, booktype tinyint, iscommend tinyint, click int, bookname varchar(50), lastpost int, author varchar(30), mid int, litpic varchar(80), pubdate int, weekcc int, monthcc int, description varchar(100), keywords varchar(50), postnum int) DEFAULT CHARSET=utf8;
INSERT INTO dede_story_books VALUES (1,1,1,0,1,5,'Book one',1600000000,'Ann',1,'/b.jpg',1600000000,1,1,'d','k',3);
DROP TABLE IF EXISTS dede_story_catalog; CREATE TABLE dede_story_catalog (id int PRIMARY KEY, classname varchar(50), booktype tinyint) DEFAULT CHARSET=utf8;
INSERT INTO dede_story_catalog VALUES (1,'Novels',0);
DROP TABLE IF EXISTS dede_story_content; CREATE TABLE dede_story_content (id int PRIMARY KEY, bookid int, title varchar(50), chapterid int) DEFAULT CHARSET=utf8;
